/*
 * Opens a practice text chosen in the open dialog and resumes it at the line kept in its progress
 * file. The channels are closed and reopened in order: channel 1 for the text, channel 3 for the
 * progress file, then channel 1 skips ahead before Lianxi shows the line. A progress file that
 * fails leaves the text practised but unremembered, while a text that fails goes through
 * channel1Failed.
 */
#include <QDir>
#include <QFileInfo>

#include "sources/local_practice_file.h"
#include "shell/main_window.h"

namespace orvane {
namespace {

qsizetype lastSeparator(const QString &path)
{
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

} // namespace

QString fileNameCaption(const QString &fname)
{
    // Long paths: a folder part over 17 characters keeps its first 16 plus "..." and the
    // separator, and a name over 20 keeps its last 18 after "...". A 30-character folder with a
    // 25-character name gives 20 + 21 = 41 characters.
    if (fname.size() <= 37)
        return fname;
    const qsizetype cut = lastSeparator(fname);
    const QString name = fname.mid(cut + 1);
    const qsizetype folderLength = fname.size() - name.size();
    const QString folder = folderLength > 17
                               ? fname.left(16) + QStringLiteral("...") + (cut >= 0 ? fname.at(cut) : QLatin1Char('\\'))
                               : fname.left(folderLength);
    const QString nameText = name.size() > 20 ? QStringLiteral("...") + name.right(18) : name;
    return folder + nameText;
}

// The progress file of the open text: its base name with ".SAV" in the progress folder. Names that
// differ only in letter case share one file, wherever the file system tells them apart.
QString MainWindow::progressPath() const
{
    const QString name = Fname.mid(lastSeparator(Fname) + 1);
    const QString wanted = name.left(name.size() - 4) + QStringLiteral(".SAV");
    const QDir dir(dataPath(QStringLiteral("练习进度")));
    // Only when the exact name is missing is the folder scanned for a case-insensitive match.
    if (!dir.exists(wanted))
        for (const QString &other : dir.entryList(QDir::Files | QDir::Hidden))
            if (other.compare(wanted, Qt::CaseInsensitive) == 0)
                return dir.filePath(other);
    return dir.filePath(wanted);
}

void MainWindow::OpenLocalPracticeFile()
{
    playSound(QStringLiteral("通知.wav"));
    resetFigures();
    Jishu = 0;
    setInputText(QString());
    oldInput.clear();
    model_.whitenCells();

    FileDialogSettings &cd = model_.CD1;
    cd.initDir = dataPath(QStringLiteral("练习文件"));
    cd.defaultExt = QStringLiteral("*.txt");
    cd.filter = QStringLiteral("五笔练习文本文件(*.txt)|*.txt");
    if (cd.fileName.isEmpty())
        cd.fileName = platform_.dialogs.showOpen(cd);
    const QString choice = cd.fileName;
    cd.fileName.clear();

    // A cancelled dialog reopens the current Fname; with no Fname either, nothing more happens.
    const QString candidate = choice.isEmpty() ? Fname : choice;
    if (candidate.isEmpty())
        return;
    // The extension check ignores case, so "a.Txt" passes.
    if (candidate.right(4).toUpper() != QStringLiteral(".TXT")) {
        message(QStringLiteral("\r禁止打开文件！\r\r") + candidate + QStringLiteral(" 不是文本文件（*.TXT）。\r\r")
                    + QStringLiteral("不知道你是怎么搞的。在为本软件捉虫吗？　　　"),
                MsgIcon::Exclamation);
        return;
    }
    Fname = candidate;
    model_.lbfilename.caption = fileNameCaption(Fname);
    playSound(QStringLiteral("打开文件.wav"));

    ch3_.close();
    ch2_.close();
    ch1_.close();
    Jindu = 1;
    JinduNow = 1;
    progressWriteReported_ = false;
    sharedText_ = false;
    if (!ch1_.open(Fname)) {
        channel1Failed();
        return;
    }

    // The progress file; without it the text is still practised, only not remembered.
    QDir().mkpath(dataPath(QStringLiteral("练习进度")));
    const QString progress = progressPath();
    bool remembered = ch3_.open(progress);
    if (remembered) {
        remembered = ch3_.read(&Jindu);
        if (remembered && Jindu == 0) {
            Jindu = 1;
            remembered = ch3_.write(1);
        }
    }
    if (!remembered) {
        ch3_.close();
        Jindu = 1;
        message(QStringLiteral("\r无法读写练习进度文件 ") + progress
                    + QStringLiteral(" 。　　　\r\r可以照常练习，但这次的进度不会被保存。"),
                MsgIcon::Exclamation);
    }

    if (Jindu > 1) {
        do {
            if (ch1_.atEnd())
                break;
            QString skipped;
            if (ch1_.readField(&skipped, 0) < 0)
                break;
            ++JinduNow;
        } while (JinduNow != Jindu);
        if (ch1_.failed()) {
            channel1Failed();
            return;
        }
    }

    model_.lblianxi.enabled = true;
    model_.txtInput.enabled = true;
    model_.lblianxi.visible = true;
    model_.txtInput.visible = true;
    Jishu = 0;
    isLianxi = remembered ? QStringLiteral("T") : QStringLiteral("F");
    Lianxi();
}

void MainWindow::writeProgress(std::int32_t line)
{
    // progressWriteReported_ is cleared at each opening, so a failing progress file is reported
    // once per text.
    if (ch3_.write(line) || progressWriteReported_)
        return;
    progressWriteReported_ = true;
    message(QStringLiteral("\r练习进度无法保存！\r\r请检查“练习进度”文件夹能否写入。　　　"), MsgIcon::Exclamation);
}

} // namespace orvane
