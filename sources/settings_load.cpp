/*
 * Fills the settings window's model: the version text, then the path configured on the shared-text
 * file's second line, read on channel 7. A file that cannot be opened or has fewer than two fields
 * is replaced by the default one. A line lacking the Path= prefix leaves the path blank.
 */
#include "sources/settings_load.h"

#include "about/program_identity.h"
#include "sources/remote_content.h"

namespace orvane {

ReadandsetCore::ReadandsetCore(const QString &programFolder, MessageBoxes &messages)
    : folder_(programFolder), messages_(messages)
{
}

QString ReadandsetCore::iniPath() const
{
    return folder_ + QStringLiteral("/远程内容.ini");
}

void ReadandsetCore::load()
{
    model_.lblVersion = versionText();
    const std::optional<QString> pathLine = readPathLine(channel7_, iniPath());
    channel7_.close();
    if (!pathLine) {
        writeDefault();
        return;
    }
    if (hasPathPrefix(*pathLine))
        model_.setfilename = configuredPath(*pathLine);
}

bool ReadandsetCore::writeDefault()
{
    channel7_.close();
    if (writeDefaultConfiguration(iniPath()))
        return true;
    messages_.show(QStringLiteral("\r无法写入配置文件 ") + iniPath()
                       + QStringLiteral("。\r\r请确认安装目录可以写入，或把设置好的配置文件复制到这里。"),
                   MsgIcon::Exclamation, MsgButtons::Ok);
    return false;
}

} // namespace orvane
