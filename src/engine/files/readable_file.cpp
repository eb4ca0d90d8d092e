/*
 * Picks the device for a path: a share path becomes a ShareFile at its platform's location form,
 * and any other path becomes a QFile. Every failure comes back as an error text instead of a
 * device.
 */
#include "engine/files/readable_file.h"

#include <QFile>
#include <QFileInfo>

#include "engine/files/share_file.h"
#include "engine/files/share_path.h"

namespace orvane {
namespace {

ReadableFile failed(const QString &error)
{
    return {.device = nullptr, .error = error};
}

} // namespace

ReadableFile openReadable(const QString &path)
{
    std::unique_ptr<QIODevice> device;
    if (isSharePath(path)) {
#ifdef Q_OS_WIN
        const QString location = uncPath(path);
#else
        const QString location = shareUrl(path);
#endif
        // An empty location means shareUrl() or uncPath() turned down the form of the path.
        if (location.isEmpty())
            return failed(QStringLiteral("the path names no file on a share"));
        device = std::make_unique<ShareFile>(location);
    } else {
        if (!QFileInfo(path).isFile())
            return failed(QFileInfo::exists(path) ? QStringLiteral("not a regular file") : QStringLiteral("no such file"));
        device = std::make_unique<QFile>(path);
    }
    // Open errors from either device are passed on as its errorString().
    if (!device->open(QIODevice::ReadOnly))
        return failed(device->errorString());
    return {.device = std::move(device), .error = {}};
}

} // namespace orvane
