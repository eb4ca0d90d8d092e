#include "engine/sources/shared_text_settings.h"

#include "engine/base/program_identity.h"
#include "engine/sources/shared_text_config.h"

namespace orvane {

SharedTextSettings::SharedTextSettings(const QString &programFolder, MessageBoxes &messages)
    : folder_(programFolder), messages_(messages)
{
}

QString SharedTextSettings::iniPath() const
{
    return configurationPath(folder_);
}

void SharedTextSettings::load()
{
    model_.version = versionText();
    const std::optional<QString> pathLine = readPathLine(iniPath());
    if (!pathLine) {
        writeDefault();
        return;
    }
    if (hasPathPrefix(*pathLine))
        model_.sharedPath = configuredPath(*pathLine);
}

bool SharedTextSettings::writeDefault()
{
    if (writeDefaultConfiguration(iniPath()))
        return true;
    messages_.show(QStringLiteral("\r无法写入配置文件 ") + iniPath()
                       + QStringLiteral("。\r\r请确认安装目录可以写入，或把设置好的配置文件复制到这里。"),
                   MsgIcon::Exclamation, MsgButtons::Ok);
    return false;
}

} // namespace orvane
