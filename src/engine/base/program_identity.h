#pragma once
// The program's own name and version, as the windows show them. The version comes from the build.
#include <QString>

namespace orvane {

inline QString programTitle() { return QStringLiteral("Orvane"); }

// "版本 " followed by major.minor.revision, each in plain decimal.
inline QString versionText()
{
    return QStringLiteral("版本 %1.%2.%3").arg(ORVANE_VERSION_MAJOR).arg(ORVANE_VERSION_MINOR).arg(ORVANE_VERSION_PATCH);
}

// The main window's title, with the build's major and minor version.
inline QString mainWindowTitle()
{
    return QStringLiteral("Orvane　Ver%1.%2　　五笔字型打字练习 · Orvane 开发组制作").arg(ORVANE_VERSION_MAJOR).arg(ORVANE_VERSION_MINOR);
}

} // namespace orvane
