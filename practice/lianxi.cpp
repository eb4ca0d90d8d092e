#include <QDir>
#include <QFileInfo>
#include <filesystem>

#include "practice/conversion.h"
#include "shell/main_window.h"

namespace orvane {
namespace {

// The preview of a text that is not in the practice format: up to 73 of its characters.
QString conversionQuestion(const QString &field, qint64 fullLength)
{
    QString a, b, c;
    if (fullLength <= 30) {
        a = field.left(24);
    } else {
        a = field.left(22);
        b = field.mid(22, 27);
        c = field.mid(49, 24);
    }
    return QStringLiteral("\r你所打开的练习文件格式非 Orvane 软件专用格式。　　　\r\r\r内容预览：") + a
           + QStringLiteral("\r\r") + b + QStringLiteral("\r\r") + c + QStringLiteral("……\r\r\r\r要进行格式转换吗？");
}

QString baseName(const QString &path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

// True when both names lead to one file: the same text, or another spelling of the same file
// (a link, a relative path, letter case on a file system that ignores it).
bool sameFile(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    std::error_code ec;
    return std::filesystem::equivalent(std::filesystem::path(QFile::encodeName(a).toStdString()),
                                       std::filesystem::path(QFile::encodeName(b).toStdString()), ec)
           && !ec;
}

} // namespace

void MainWindow::Lianxi()
{
    if (!lianxiStep())
        channel1Failed();
}

bool MainWindow::lianxiStep()
{
    setInputText(QString());
    ++model_.txtInput.focusRequests;
    Jishu = 0;
    Temp.clear();
    oldInput.clear();
    model_.whitenCells();

    if (ch1_.atEnd()) {
        if (ch1_.failed())
            return false;
        // The text is used up: start it again at its first line.
        ch1_.close();
        if (!ch1_.open(Fname))
            return false;
        JinduNow = 1;
        if (ch1_.atEnd()) {
            // A text without any line: show an empty line instead of going round for ever.
            if (ch1_.failed())
                return false;
            model_.lblianxi.caption = Temp;
        } else if (!lianxiStep()) {
            return false;
        }
    } else {
        const qint64 length = ch1_.readField(&Temp, 73);
        if (length < 0)
            return false;
        if (length > kLineLength) {
            if (platform_.messages.show(conversionQuestion(Temp, length), MsgIcon::Exclamation,
                                        MsgButtons::OkCancel)
                == MsgResult::Ok) {
                convertLongText();
                if (Fname.isEmpty())
                    return true;   // the conversion ended in a text that cannot be read
            }
        }
        if (Temp.size() > kLineLength)
            Temp.truncate(kLineLength);
        model_.lblianxi.caption = Temp;
    }
    if (Showhelp == QStringLiteral("T"))
        Helpme();
    return true;
}

void MainWindow::convertLongText()
{
    // The copy is opened as a practice text next, and only .txt names open.
    auto practiceName = [](QString name) {
        if (name.right(4).toUpper() != QStringLiteral(".TXT"))
            name += QStringLiteral(".txt");
        return name;
    };
    QString output = practiceName(dataPath(QStringLiteral("练习文件/") + baseName(Fname)));
    while (sameFile(Fname, output)) {
        message(QStringLiteral("\r文件已经打开，请用新的文件名保存。"), MsgIcon::Critical);
        model_.CD1.fileName.clear();
        output = platform_.dialogs.showSave(model_.CD1);
        model_.CD1.fileName.clear();
        if (output.isEmpty())
            return;   // no name chosen: the text is practised as it is
        output = practiceName(output);
    }
    QDir().mkpath(QFileInfo(output).absolutePath());
    if (!ch2_.open(output)) {
        message(QStringLiteral("\r无法创建文件 ") + output
                    + QStringLiteral(" 。　　　\r\r请检查文件夹是否存在、能否写入。"),
                MsgIcon::Exclamation);
        return;
    }
    ch1_.close();
    if (!ch1_.open(Fname)) {
        ch2_.discard();
        channel1Failed();
        return;
    }
    Fname = output;
    newmakefile();
}

} // namespace orvane
