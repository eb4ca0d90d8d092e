/*
 * Opens the shared practice text named on the second line of the configuration file in the program
 * folder, and holds the helpers that read and write that file for the settings window too.
 * OpenRemotePracticeFile borrows channel 1 to read the path line. It then reopens the channel on
 * the configured text, or on a bundled explanation when no path is set, and starts Lianxi.
 * channel1Failed and closePractice leave the window with no text open.
 */
#include "sources/remote_content.h"

#include <QSaveFile>

#include "practice/field_reader.h"
#include "practice/text_codec.h"
#include "shell/main_window.h"

namespace orvane {

std::optional<QString> readPathLine(FieldReader &channel, const QString &iniPath)
{
    channel.close();
    if (!channel.open(iniPath))
        return std::nullopt;
    QString field;
    // Reads two fields, keeping the last, with at most 4096 characters kept. Fewer than two fields
    // or a read error gives nothing, and the channel stays open for the caller to close.
    for (int i = 0; i < 2; ++i) {
        if (channel.atEnd() || channel.readField(&field, 4096) < 0)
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
    // A line of 12 characters or fewer means no path: "Path=" plus up to 7 characters yields
    // empty, and the explanation text is opened instead.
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
    // QSaveFile replaces iniPath only on commit, so a failed write leaves any earlier file in
    // place.
    QSaveFile file(iniPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString &line : lines)
        file.write(encodeLine(line));
    return file.commit();
}

void MainWindow::OpenRemotePracticeFile()
{
    playSound(QStringLiteral("通知.wav"));
    resetFigures();
    oldInput.clear();

    const QString iniPath = dataPath(QStringLiteral("远程内容.ini"));
    const std::optional<QString> pathLine = readPathLine(ch1_, iniPath);
    if (!pathLine) {
        ch1_.close();
        message(QStringLiteral("\r") + iniPath + QStringLiteral(" 文件失踪。\r\r请注意检查发生问题的原因，阅读帮助文件。　　　"),
                MsgIcon::Exclamation);
        closePractice();
        return;
    }
    if (!hasPathPrefix(*pathLine)) {
        message(QStringLiteral("\r配置文件内容错误！\r\r请用记事本编辑 ") + iniPath
                    + QStringLiteral("\r\r确保文件中第二行内容以 “Path= ”　开头。"),
                MsgIcon::Exclamation);
        ch1_.close();
        closePractice();   // no text is open any more: nothing may read from a closed channel
        return;
    }
    const QString shared = configuredPath(*pathLine);
    ch1_.close();
    Fname = shared.isEmpty() ? dataPath(QStringLiteral("局域网中同步练习说明.txt")) : shared;
    isLianxi = QStringLiteral("F");
    // sharedText_ picks the network wording if the opening fails.
    sharedText_ = true;
    if (!ch1_.open(Fname)) {
        channel1Failed();
        return;
    }
    model_.lbfilename.caption = Fname;
    model_.CD1.fileName.clear();
    model_.lblianxi.enabled = true;
    model_.txtInput.enabled = true;
    model_.lblianxi.visible = true;
    model_.txtInput.visible = true;
    Jishu = 0;
    Lianxi();
}

// A practice text that cannot be opened or read: say so, then leave no text open.
void MainWindow::channel1Failed()
{
    ch1_.close();
    // Only the shared-text message adds the hint about reaching the file on the network without a
    // password.
    if (!sharedText_)
        message(QStringLiteral("\r打开文件失败！\r\r请检查 ") + Fname + QStringLiteral(" 文件是否存在、能否读取。　　　"),
                MsgIcon::Exclamation);
    else
        message(QStringLiteral("\r打开文件失败！\r\r请检查 ") + Fname + QStringLiteral(" 文件是否存在。　　　\r\r")
                    + QStringLiteral("请确保你这台机器能无需密码正常访问局域网中的这个文件。"),
                MsgIcon::Exclamation);
    closePractice();
}

void MainWindow::closePractice()
{
    // Undoes what opening a text set up: the caption goes back to the file-type hint, the line and
    // box are disabled and hidden, and the input and cells are cleared.
    ch1_.close();
    model_.lbfilename.caption = QStringLiteral("练习文件类型: *.txt");
    model_.lblianxi.enabled = false;
    model_.txtInput.enabled = false;
    model_.lblianxi.visible = false;
    model_.txtInput.visible = false;
    Jishu = 0;
    Fname.clear();
    model_.setCodeLabelsVisible(false);
    Temp.clear();
    oldInput.clear();
    setInputText(QString());
    model_.whitenCells();
    // All hints off.
    UseHelp = 0;
    Showhelp = QStringLiteral("F");
    model_.imghelphide.visible = true;
    BmHelp = 0;
    BmHelpAll = 0;
}

} // namespace orvane
