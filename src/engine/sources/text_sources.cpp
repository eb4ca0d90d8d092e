#include "engine/sources/text_sources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

#include "engine/sources/shared_text_config.h"
#include "engine/files/share_path.h"

namespace orvane {
namespace {

qsizetype lastSeparator(const QString &path)
{
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

QString progressFileIn(const QString &folder, const QString &textPath)
{
    const QString name = fileNameOf(textPath);
    const QString wanted = name.left(name.size() - 4) + QStringLiteral(".SAV");
    const QDir dir(folder);
    if (!dir.exists(wanted))
        for (const QString &other : dir.entryList(QDir::Files | QDir::Hidden))
            if (other.compare(wanted, Qt::CaseInsensitive) == 0)
                return dir.filePath(other);
    return dir.filePath(wanted);
}

// Whether this process may write into `folder`, asked of the system with the effective user (the
// one files are created as), which QFileInfo::isWritable does not use. Windows decides by the folder's
// access list (Program Files takes no files from a pupil's account), which only an attempt shows.
bool writable(const QString &folder)
{
#ifdef Q_OS_UNIX
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK, AT_EACCESS) == 0;
#else
    QTemporaryFile probe(folder + QStringLiteral("/.orvane-probe-XXXXXX"));
    return probe.open();
#endif
}

// False when the learner may not write into the folder (or make it). Anything but a folder in its
// place is not a matter of permission: it is reported as a damaged program folder, as it always was.
bool canTakeFiles(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.exists())
        return writable(info.absolutePath());
    return !info.isDir() || writable(folder);
}

// The path as the system names it: UTF-16 on Windows (never the ANSI code page), the local encoding elsewhere.
std::filesystem::path fileSystemPath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

} // namespace

QString TextSources::configPath() const
{
    return configurationPath(folder_);
}

QString TextSources::programProgressPath(const QString &textPath) const
{
    return progressFileIn(progressFolder(), textPath);
}

QString TextSources::progressPath(const QString &textPath) const
{
    if (dataFolder_.isEmpty())
        return programProgressPath(textPath);
    const QString own = progressFileIn(dataFolder_ + QStringLiteral("/练习进度"), textPath);
    if (QFileInfo::exists(own) || !canTakeFiles(progressFolder()))
        return own;
    return programProgressPath(textPath);
}

QString TextSources::readyProgressPath(const QString &textPath) const
{
    const QString progress = progressPath(textPath);
    QDir().mkpath(QFileInfo(progress).absolutePath());
    const QString inProgramFolder = programProgressPath(textPath);
    if (progress != inProgramFolder && !QFileInfo::exists(progress) && QFileInfo(inProgramFolder).isFile()
        && QFile::copy(inProgramFolder, progress))
        QFile::setPermissions(progress, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return progress;
}

QString TextSources::convertedCopyPath(const QString &textPath) const
{
    const QString folder = dataFolder_.isEmpty() || canTakeFiles(practiceFolder())
                               ? practiceFolder()
                               : dataFolder_ + QStringLiteral("/练习文件");
    return withPracticeExtension(folder + QLatin1Char('/') + fileNameOf(textPath));
}

SharedTextChoice TextSources::sharedText() const
{
    SharedTextChoice choice;
    const std::optional<QString> pathLine = readPathLine(configPath());
    if (!pathLine)
        return choice;
    if (!hasPathPrefix(*pathLine)) {
        choice.status = SharedTextChoice::Status::ConfigMalformed;
        return choice;
    }
    choice.status = SharedTextChoice::Status::Chosen;
    choice.path = configuredPath(*pathLine);
    if (choice.path.isEmpty())
        choice.path = folder_ + QStringLiteral("/局域网中同步练习说明.txt");
    return choice;
}

bool isPracticeTextName(const QString &path)
{
    return path.right(4).toUpper() == QStringLiteral(".TXT");
}

QString withPracticeExtension(QString path)
{
    if (!isPracticeTextName(path))
        path += QStringLiteral(".txt");
    return path;
}

bool sameFile(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    std::error_code ec;
    return std::filesystem::equivalent(fileSystemPath(a), fileSystemPath(b), ec) && !ec;
}

QString fileNameCaption(const QString &path)
{
    if (path.size() <= 37)
        return path;
    const qsizetype cut = lastSeparator(path);
    const QString name = path.mid(cut + 1);
    const qsizetype folderLength = path.size() - name.size();
    const QString folder = folderLength > 17
                               ? path.left(16) + QStringLiteral("...") + (cut >= 0 ? path.at(cut) : QLatin1Char('\\'))
                               : path.left(folderLength);
    const QString nameText = name.size() > 20 ? QStringLiteral("...") + name.right(18) : name;
    return folder + nameText;
}

} // namespace orvane
