#pragma once
// The program's messages that more than one suite checks, word for word.
#include <QString>

namespace orvane::test {

inline QString openFailed(const QString &file)
{
    return QStringLiteral("\r打开文件失败！\r\r请检查 ") + file + QStringLiteral(" 文件是否存在、能否读取。　　　");
}

inline QString sharedOpenFailed(const QString &file)
{
    return QStringLiteral("\r打开文件失败！\r\r请检查 ") + file
           + QStringLiteral(" 文件是否存在。　　　\r\r请确保你这台机器能无需密码正常访问局域网中的这个文件。");
}

inline QString converted(const QString &target)
{
    return QStringLiteral("\r文件转换完毕!\r\r新文件保存为 ") + target + QStringLiteral(" 。　　　\r\r\r单击“确定”后进入练习。");
}

} // namespace orvane::test
