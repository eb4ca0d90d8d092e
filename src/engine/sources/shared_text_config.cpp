#include "engine/sources/shared_text_config.h"

#include <QSaveFile>

#include "engine/files/readable_file.h"
#include "engine/text/field_reader.h"
#include "engine/text/text_codec.h"

namespace orvane {

QString configurationPath(const QString &programFolder)
{
    return programFolder + QStringLiteral("/远程内容.ini");
}

std::optional<QString> readPathLine(const QString &iniPath)
{
    FieldReader reader;
    if (!reader.open(openReadable(iniPath).device))
        return std::nullopt;
    QString field;
    for (int i = 0; i < 2; ++i) {
        if (reader.atEnd() || reader.readField(&field, 4096) < 0)
            return std::nullopt;
    }
    return field;
}

bool hasPathPrefix(const QString &pathLine)
{
    const QString prefix = pathLine.left(5);
    return prefix == QStringLiteral("path=") || prefix == QStringLiteral("Path=") || prefix == QStringLiteral("PATH=");
}

QString configuredPath(const QString &pathLine)
{
    return pathLine.size() > 12 ? pathLine.mid(5) : QString();
}

QString examplePath()
{
    return QStringLiteral("\\\\192.168.1.100\\远程练习内容\\六年级\\语文教材第17课.txt");
}

bool writeDefaultConfiguration(const QString &iniPath)
{
    const QString lines[] = {
        QStringLiteral("Orvane　远程练习内容配置"),
        QStringLiteral("Path="),
        QString(),
        QStringLiteral("说明：指定局域网中学生机访问统一的远程练习内容。"),
        QStringLiteral("例如：") + examplePath(),
        QStringLiteral("注意：每台机器都需要配置。可以复制设置好的配置文件到学生机上。"),
        QString(),
    };
    QSaveFile file(iniPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString &line : lines)
        file.write(encodeLine(line));
    return file.commit();
}

} // namespace orvane
