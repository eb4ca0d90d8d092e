#include "engine/sources/text_sources.h"

#include <QDir>
#include <QFile>
#include <filesystem>

#include "engine/sources/shared_text_config.h"

namespace orvane {
namespace {

qsizetype lastSeparator(const QString &path)
{
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

QString baseName(const QString &path)
{
    return path.mid(lastSeparator(path) + 1);
}

} // namespace

QString TextSources::configPath() const
{
    return configurationPath(folder_);
}

QString TextSources::progressPath(const QString &textPath) const
{
    const QString name = baseName(textPath);
    const QString wanted = name.left(name.size() - 4) + QStringLiteral(".SAV");
    const QDir dir(progressFolder());
    if (!dir.exists(wanted))
        for (const QString &other : dir.entryList(QDir::Files | QDir::Hidden))
            if (other.compare(wanted, Qt::CaseInsensitive) == 0)
                return dir.filePath(other);
    return dir.filePath(wanted);
}

QString TextSources::convertedCopyPath(const QString &textPath) const
{
    return withPracticeExtension(practiceFolder() + QLatin1Char('/') + baseName(textPath));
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
    return std::filesystem::equivalent(std::filesystem::path(QFile::encodeName(a).toStdString()),
                                       std::filesystem::path(QFile::encodeName(b).toStdString()), ec)
           && !ec;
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
