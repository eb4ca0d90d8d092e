#include <QFileInfo>
#include <filesystem>

#include "sources/local_practice_file.h"
#include "tests/core/harness.h"

namespace orvane::test {
namespace {

const QString kLine24 = QStringLiteral("床前明月光，疑是地上霜。举头望明月，低头思故乡。");

class Practice : public Harness {
protected:
    // A text in 练习文件 of the given lines, opened with the dialog.
    void openLines(const QString &name, const QStringList &lines)
    {
        writeText(practice(name), crlf(lines));
        open(practice(name));
    }
    std::uint32_t cell(int k) const { return w.model().lb(k).foreColor; }
    const QString &shown() const { return w.model().lblianxi.caption; }
};

// --- opening a local text and its progress file ---

TEST_F(Practice, ANewTextCreatesItsProgressFileAndShowsTheFirstLine)
{
    openLines(QStringLiteral("lesson.txt"), {QStringLiteral("一二三"), QStringLiteral("四五六")});
    EXPECT_EQ(shown(), QStringLiteral("一二三"));
    EXPECT_EQ(w.JinduNow, 1);
    EXPECT_EQ(w.isLianxi, QStringLiteral("T"));
    EXPECT_EQ(readBytes(progress(QStringLiteral("lesson"))), le32(1));
    EXPECT_TRUE(w.model().txtInput.enabled);
    EXPECT_EQ(w.model().lbfilename.caption.right(10), QStringLiteral("lesson.txt"));
    EXPECT_EQ(sounds.played, (QStringList{QStringLiteral("通知.wav"), QStringLiteral("打开文件.wav")}));
    ASSERT_EQ(dialogs.openCalls.size(), 1u);
    EXPECT_EQ(dialogs.openCalls[0].filter, QStringLiteral("五笔练习文本文件(*.txt)|*.txt"));
    EXPECT_EQ(dialogs.openCalls[0].defaultExt, QStringLiteral("*.txt"));
    EXPECT_EQ(dialogs.openCalls[0].initDir, path(QStringLiteral("练习文件")));
}

TEST_F(Practice, StoredProgressDecidesTheFirstLineShown)
{
    struct Case { const char *name; QByteArray stored; QString shown; qint32 jinduNow; QByteArray after; };
    QStringList lines;
    for (int i = 1; i <= 20; ++i)
        lines << QStringLiteral("第%1行").arg(i);
    const std::vector<Case> cases = {
        {"0 becomes 1", le32(0), QStringLiteral("第1行"), 1, le32(1)},
        {"empty file reads 0", QByteArray(), QStringLiteral("第1行"), 1, le32(1)},
        {"5 skips four lines", le32(5), QStringLiteral("第5行"), 5, le32(5)},
        {"negative is not rewritten", le32(-3), QStringLiteral("第1行"), 1, le32(-3)},
        {"past the end starts the text again", le32(50), QStringLiteral("第1行"), 1, le32(50)},
        {"two bytes read as the low half", QByteArray("\x03\x00", 2), QStringLiteral("第3行"), 3, QByteArray("\x03\x00", 2)},
        {"bytes after the fourth are kept", le32(2) + "tail", QStringLiteral("第2行"), 2, le32(2) + "tail"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(progress(QStringLiteral("t")), c.stored);
        openLines(QStringLiteral("t.txt"), lines);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(w.JinduNow, c.jinduNow);
        EXPECT_EQ(readBytes(progress(QStringLiteral("t"))), c.after);
    }
}

TEST_F(Practice, OnlyTxtFilesOpen)
{
    writeText(practice(QStringLiteral("a.TxT")), crlf({QStringLiteral("好")}));
    open(practice(QStringLiteral("a.TxT")));
    EXPECT_EQ(shown(), QStringLiteral("好"));
    EXPECT_TRUE(messages.shown.empty());

    for (const QString &bad : {QStringLiteral("lesson.doc"), QStringLiteral("lesson.txt.bak")}) {
        messages.shown.clear();
        open(practice(bad));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("\r禁止打开文件！\r\r") + practice(bad)
                                              + QStringLiteral(" 不是文本文件（*.TXT）。\r\r不知道你是怎么搞的。在为本软件捉虫吗？　　　"));
        EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(w.Fname, practice(QStringLiteral("a.TxT"))) << "the open text stays";
    }
}

TEST_F(Practice, CancelReopensTheCurrentTextOrDoesNothing)
{
    open(QString());   // nothing open yet: only the reset happens
    EXPECT_FALSE(w.model().txtInput.enabled);
    EXPECT_TRUE(w.Fname.isEmpty());

    openLines(QStringLiteral("a.txt"), {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
    press(key::PageDown);
    type(QStringLiteral("二"));
    press(key::Enter);   // finished: resume at line 3
    EXPECT_EQ(shown(), QStringLiteral("三"));
    open(QString());
    EXPECT_EQ(shown(), QStringLiteral("二")) << "the text opens again at its saved line";
    EXPECT_EQ(w.Types, 0);
}

TEST(FileNameStrip, LongPathsAreShortened)
{
    const QString folder25 = QStringLiteral("/aaaaaaaaaaaaaaaaaaaaaaa/");      // 25 characters
    const QString name15 = QStringLiteral("bbbbbbbbbbb.txt");                 // 15
    const QString folder10 = QStringLiteral("/cccccccc/");                     // 10
    const QString name30 = QStringLiteral("dddddddddddddddddddddddddd.txt");  // 30
    const QString path37 = QStringLiteral("/eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee.txt");
    ASSERT_EQ(path37.size(), 37);
    EXPECT_EQ(fileNameCaption(path37), path37);
    EXPECT_EQ(fileNameCaption(folder25 + name15), folder25.left(16) + QStringLiteral(".../") + name15);
    EXPECT_EQ(fileNameCaption(folder10 + name30), folder10 + QStringLiteral("...") + name30.right(18));
    EXPECT_EQ(fileNameCaption(QStringLiteral("C:\\aaaaaaaaaaaaaaaaaaaaaa\\bbbbbbbbbbb.txt")),
              QStringLiteral("C:\\") + QString(13, QLatin1Char('a')) + QStringLiteral("...\\bbbbbbbbbbb.txt"))
        << "first 16 characters of a Windows path, then ...\\";
}

TEST_F(Practice, NamesDifferingInLetterCaseShareOneProgressFile)
{
    writeBytes(progress(QStringLiteral("Lesson")), le32(2));
    QDir().mkpath(path(QStringLiteral("other")));
    writeText(path(QStringLiteral("other/LESSON.TXT")), crlf({QStringLiteral("一"), QStringLiteral("二")}));
    open(path(QStringLiteral("other/LESSON.TXT")));
    EXPECT_EQ(shown(), QStringLiteral("二"));
    EXPECT_FALSE(QFile::exists(progress(QStringLiteral("LESSON"))));
}

TEST_F(Practice, AMissingProgressFolderIsCreatedSilently)
{
    QDir(path(QStringLiteral("练习进度"))).removeRecursively();
    openLines(QStringLiteral("a.txt"), {QStringLiteral("一")});
    EXPECT_EQ(savedProgress(QStringLiteral("a")), 1);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Practice, AProgressFileThatCannotBeKeptIsReportedAndPractiseGoesOn)
{
    struct Case { const char *name; std::function<void()> spoil; };
    const std::vector<Case> cases = {
        {"the progress folder is a file", [&] {
             QDir(path(QStringLiteral("练习进度"))).removeRecursively();
             writeBytes(path(QStringLiteral("练习进度")), "x");
         }},
        {"the progress file is a folder", [&] { QDir().mkpath(progress(QStringLiteral("a"))); }},
        {"writing fails (a full disk)", [&] {
             std::filesystem::create_symlink("/dev/full", progress(QStringLiteral("a")).toStdString());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(path(QStringLiteral("练习进度"))).removeRecursively();
        QFile::remove(path(QStringLiteral("练习进度")));
        QDir().mkpath(path(QStringLiteral("练习进度")));
        c.spoil();
        messages.shown.clear();
        openLines(QStringLiteral("a.txt"), {QStringLiteral("一"), QStringLiteral("二")});
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("进度")));
        EXPECT_EQ(shown(), QStringLiteral("一")) << "the text is practised all the same";
        EXPECT_EQ(w.isLianxi, QStringLiteral("F"));
        type(QStringLiteral("一"));
        press(key::Enter);
        EXPECT_EQ(shown(), QStringLiteral("二"));
        EXPECT_EQ(messages.shown.size(), 1u) << "said once, not at every line";
    }
}

TEST_F(Practice, ATextThatDisappearedIsReported)
{
    open(practice(QStringLiteral("gone.txt")));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(practice(QStringLiteral("gone.txt"))));
    EXPECT_FALSE(w.model().txtInput.enabled);
    EXPECT_TRUE(w.Fname.isEmpty());
}

// --- reading and showing lines ---

TEST_F(Practice, AfterTheLastLineTheFirstComesAgain)
{
    openLines(QStringLiteral("a.txt"), {QStringLiteral("一"), QStringLiteral("二")});
    type(QStringLiteral("一"));
    press(key::Enter);
    type(QStringLiteral("二"));
    press(key::Enter);
    EXPECT_EQ(shown(), QStringLiteral("一"));
    EXPECT_EQ(w.JinduNow, 1);
    EXPECT_EQ(savedProgress(QStringLiteral("a")), 3) << "the wrap-around itself writes nothing";
}

TEST_F(Practice, ATextWithoutLinesShowsAnEmptyLine)
{
    writeBytes(practice(QStringLiteral("empty.txt")), QByteArray());
    open(practice(QStringLiteral("empty.txt")));
    EXPECT_EQ(shown(), QString());
    press(key::Enter);
    press(key::PageDown);
    EXPECT_EQ(shown(), QString());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Practice, ACommaSplitsALineIntoTwo)
{
    openLines(QStringLiteral("a.txt"), {QStringLiteral("前半,后半")});
    EXPECT_EQ(shown(), QStringLiteral("前半"));
    press(key::PageDown);
    EXPECT_EQ(shown(), QStringLiteral("后半"));
}

TEST_F(Practice, LongLinesOfferTheConversionWithAPreview)
{
    const QString line25 = kLine24 + QStringLiteral("多");
    QString line80;
    for (int i = 0; i < 80; ++i)
        line80 += QChar(u'一' + i);
    messages.answers = {MsgResult::Cancel, MsgResult::Cancel};
    openLines(QStringLiteral("long.txt"), {kLine24, line25, line80});
    EXPECT_EQ(shown(), kLine24);
    EXPECT_TRUE(messages.shown.empty()) << "24 characters ask nothing";

    press(key::PageDown);
    ASSERT_EQ(messages.shown.size(), 1u);
    const QString head = QStringLiteral("\r你所打开的练习文件格式非 Orvane 软件专用格式。　　　\r\r\r内容预览：");
    EXPECT_EQ(messages.shown[0].text, head + kLine24 + QStringLiteral("\r\r\r\r……\r\r\r\r要进行格式转换吗？"));
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(shown(), kLine24) << "Cancel practises the first 24 characters";

    press(key::PageDown);
    ASSERT_EQ(messages.shown.size(), 2u) << "the next long line asks again";
    EXPECT_EQ(messages.shown[1].text, head + line80.left(22) + QStringLiteral("\r\r") + line80.mid(22, 27)
                                          + QStringLiteral("\r\r") + line80.mid(49, 24)
                                          + QStringLiteral("……\r\r\r\r要进行格式转换吗？"));
}

TEST_F(Practice, ConvertingATextFromAnotherFolder)
{
    QDir().mkpath(path(QStringLiteral("elsewhere")));
    const QString source = path(QStringLiteral("elsewhere/story.txt"));
    writeText(source, crlf({kLine24 + QStringLiteral("多出来的字"), QStringLiteral("Ab 1,x\"y\"")}));
    writeBytes(progress(QStringLiteral("story")), le32(1));
    messages.answers = {MsgResult::Ok};
    open(source);

    const QString target = practice(QStringLiteral("story.txt"));
    ASSERT_GE(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, QStringLiteral("\r文件转换完毕!\r\r新文件保存为 ") + target
                                          + QStringLiteral(" 。　　　\r\r\r单击“确定”后进入练习。"));
    EXPECT_EQ(w.Fname, target);
    EXPECT_EQ(readBytes(target), QStringEncoder("GB18030").encode(crlf({kLine24, QStringLiteral("多出来的字Ａｂ　１ｘｙ")})));
    EXPECT_EQ(shown(), kLine24) << "the converted text is practised at once";
    EXPECT_EQ(w.JinduNow, 1);
    EXPECT_EQ(savedProgress(QStringLiteral("story")), 1);
    EXPECT_EQ(readBytes(source).left(6), QStringEncoder("GB18030").encode(kLine24.left(3))) << "the source is untouched";
}

TEST_F(Practice, AConversionNeverCutsACharacterBeyondTheBmp)
{
    const QString pair = QStringLiteral("\U00020000");
    QDir().mkpath(path(QStringLiteral("elsewhere")));
    const QString source = path(QStringLiteral("elsewhere/wide.txt"));
    writeText(source, crlf({kLine24.left(23) + pair + kLine24}));
    messages.answers = {MsgResult::Ok};
    open(source);
    const QString target = practice(QStringLiteral("wide.txt"));
    ASSERT_EQ(w.Fname, target);
    EXPECT_EQ(readBytes(target), QStringEncoder("GB18030").encode(crlf({kLine24.left(23), pair + kLine24.left(22),
                                                                        kLine24.right(2)})))
        << "the pair starts the next line whole, and that line holds 24 characters";
    EXPECT_EQ(shown(), kLine24.left(23));
    messages.shown.clear();
    press(key::PageDown);
    EXPECT_EQ(shown(), pair + kLine24.left(22));
    EXPECT_TRUE(messages.shown.empty()) << "the converted text is in the practice format";
}

TEST_F(Practice, ATextIsNeverConvertedOntoItself)
{
    const QString inside = practice(QStringLiteral("long.txt"));
    writeText(inside, crlf({kLine24 + QStringLiteral("多")}));
    const QByteArray original = readBytes(inside);
    const QString other = practice(QStringLiteral("long2.txt"));
    messages.answers = {MsgResult::Ok};
    dialogs.saves = {inside, other};   // the same name again, then another
    open(inside);
    ASSERT_EQ(dialogs.saveCalls.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, QStringLiteral("\r文件已经打开，请用新的文件名保存。"));
    EXPECT_EQ(messages.shown[1].icon, MsgIcon::Critical);
    EXPECT_EQ(messages.shown[2].text, messages.shown[1].text) << "the same name is refused again";
    EXPECT_EQ(readBytes(inside), original);
    EXPECT_EQ(w.Fname, other);
    EXPECT_EQ(shown(), kLine24);
}

TEST_F(Practice, AnotherSpellingOfTheSameFileCountsAsTheSameFile)
{
    const QString inside = practice(QStringLiteral("long.txt"));
    writeText(inside, crlf({kLine24 + QStringLiteral("多")}));
    const QByteArray original = readBytes(inside);
    QDir().mkpath(path(QStringLiteral("links")));
    const QString link = path(QStringLiteral("links/long.txt"));
    std::filesystem::create_symlink(inside.toStdString(), link.toStdString());
    messages.answers = {MsgResult::Ok};
    open(link);   // converting it would write 练习文件/long.txt: the file being read
    EXPECT_EQ(dialogs.saveCalls.size(), 1u);
    EXPECT_EQ(readBytes(inside), original);
    EXPECT_EQ(shown(), kLine24) << "save dialog cancelled: practised as it is";
    EXPECT_EQ(w.Fname, link);
}

TEST_F(Practice, AConvertedCopySavedAsAnotherTypeGetsATxtNameAndIsPractised)
{
    const QString inside = practice(QStringLiteral("long.txt"));
    writeText(inside, crlf({kLine24 + QStringLiteral("多"), QStringLiteral("二")}));
    messages.answers = {MsgResult::Ok};
    dialogs.saves = {practice(QStringLiteral("long.doc"))};
    open(inside);
    EXPECT_TRUE(QFile::exists(practice(QStringLiteral("long.doc.txt"))));
    EXPECT_FALSE(QFile::exists(practice(QStringLiteral("long.doc"))));
    EXPECT_TRUE(w.model().txtInput.enabled);
    EXPECT_EQ(w.Fname, practice(QStringLiteral("long.doc.txt")));
    EXPECT_EQ(savedProgress(QStringLiteral("long")), 1);
}

// --- the typing checker ---

TEST_F(Practice, RightAndWrongCharactersColourTheirCells)
{
    openLines(QStringLiteral("a.txt"), {QStringLiteral("我们学习五笔")});
    sounds.played.clear();
    type(QStringLiteral("我"));
    type(QStringLiteral("门"));
    EXPECT_EQ(cell(1), colour::ActiveBorder);
    EXPECT_EQ(cell(2), colour::Red);
    EXPECT_EQ(cell(3), colour::White);
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("打错字.wav")});
    EXPECT_EQ(w.Types, 2);
    EXPECT_EQ(w.RightTypes, 1);

    backspace();
    EXPECT_EQ(cell(2), colour::White);
    EXPECT_EQ(w.Jishu, 1);
    type(QStringLiteral("们"));
    EXPECT_EQ(cell(2), colour::ActiveBorder);
    EXPECT_EQ(w.Types, 3);
    EXPECT_EQ(w.RightTypes, 2);
}

TEST_F(Practice, ACommitOfSeveralCharactersCountsOnce)
{
    openLines(QStringLiteral("a.txt"), {QStringLiteral("我们学习五笔")});
    type(QStringLiteral("我们"));
    EXPECT_EQ(w.Types, 1);
    EXPECT_EQ(w.Jishu, 2);
    EXPECT_EQ(cell(1), colour::White) << "only the last new character is compared";
    EXPECT_EQ(cell(2), colour::ActiveBorder);

    w.txtInputChanged(QStringLiteral("我门"));   // a replaced selection: same length
    EXPECT_EQ(w.Types, 1);
    EXPECT_EQ(cell(2), colour::ActiveBorder);
}

TEST_F(Practice, AFullLineFinishesWhenItsLastTwoCharactersAreRight)
{
    openLines(QStringLiteral("a.txt"), {kLine24, QStringLiteral("下一行")});
    QString wrongStart = kLine24;
    wrongStart[0] = QChar(u'错');
    type(wrongStart.left(23));
    type(QStringLiteral("错"));
    EXPECT_EQ(shown(), kLine24) << "a wrong 24th character keeps the line";
    backspace();
    type(kLine24.right(1));
    EXPECT_EQ(shown(), QStringLiteral("下一行")) << "earlier mistakes do not keep it";
    EXPECT_EQ(w.JinduNow, 2);
    EXPECT_EQ(savedProgress(QStringLiteral("a")), 2);
    EXPECT_EQ(w.model().txtInput.text, QString());
    EXPECT_EQ(cell(24), colour::White);
}

TEST_F(Practice, TypingPastAShortLineIsWrong)
{
    openLines(QStringLiteral("a.txt"), {QStringLiteral("一")});
    type(QStringLiteral("一二"));
    EXPECT_EQ(cell(2), colour::Red);
    EXPECT_EQ(w.RightTypes, 0);
}

TEST_F(Practice, CountersStopAtTheirLimit)
{
    openLines(QStringLiteral("a.txt"), {QStringLiteral("一")});
    w.Types = 32767;
    w.RightTypes = 32767;
    type(QStringLiteral("一"));
    EXPECT_EQ(w.Types, 32767);
    EXPECT_EQ(w.RightTypes, 32767);
}

// --- the input keys ---

TEST_F(Practice, EnterFinishesATypedLineEvenWithMistakes)
{
    openLines(QStringLiteral("a.txt"), {QStringLiteral("一二三"), QString(), QStringLiteral("四")});
    type(QStringLiteral("一二"));
    EXPECT_FALSE(w.keyPress(key::Enter, true)) << "not all typed: Enter does nothing";
    EXPECT_EQ(shown(), QStringLiteral("一二三"));
    type(QStringLiteral("错"));
    EXPECT_TRUE(w.keyPress(key::Enter, true));
    EXPECT_EQ(shown(), QString());
    EXPECT_EQ(savedProgress(QStringLiteral("a")), 2);
    press(key::Enter);   // an empty line finishes at once
    EXPECT_EQ(shown(), QStringLiteral("四"));
    EXPECT_EQ(w.JinduNow, 3);
}

TEST_F(Practice, PageDownSkipsWithoutProgressAndF12StartsAgain)
{
    openLines(QStringLiteral("a.txt"), {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
    type(QStringLiteral("一"));
    press(key::Enter);
    press(key::PageDown);
    EXPECT_EQ(shown(), QStringLiteral("三"));
    EXPECT_EQ(w.JinduNow, 2);
    EXPECT_EQ(savedProgress(QStringLiteral("a")), 2);
    const std::int16_t typesBefore = w.Types;
    press(key::F12);
    EXPECT_EQ(shown(), QStringLiteral("一"));
    EXPECT_EQ(w.JinduNow, 1);
    EXPECT_EQ(savedProgress(QStringLiteral("a")), 1);
    EXPECT_EQ(w.Types, typesBefore) << "the counters go on";
}

TEST_F(Practice, BackspaceInAnEmptyBox)
{
    openLines(QStringLiteral("a.txt"), {QStringLiteral("一")});
    w.Showhelp = QStringLiteral("T");
    backspace();
    EXPECT_EQ(w.Jishu, -1);
    EXPECT_EQ(w.oldInput, QString());
}

TEST_F(Practice, BackspaceOverACharacterBeyondTheBmpKeepsCounting)
{
    // The input box deletes such a character whole: both halves of its surrogate pair go.
    const QString pair = QStringLiteral("\U00020000");
    openLines(QStringLiteral("a.txt"), {QStringLiteral("中") + pair + QStringLiteral("文")});
    type(QStringLiteral("中") + pair);
    EXPECT_EQ(cell(3), colour::ActiveBorder);
    EXPECT_FALSE(w.keyPress(key::Backspace, true));
    w.txtInputChanged(QStringLiteral("中"));
    EXPECT_EQ(w.Jishu, 1);
    EXPECT_EQ(w.oldInput, QStringLiteral("中"));
    EXPECT_EQ(cell(3), colour::White);
    type(QStringLiteral("错"));
    EXPECT_EQ(w.Types, 2) << "the next character typed is counted";
    EXPECT_EQ(w.Jishu, 2);
    EXPECT_EQ(cell(2), colour::Red);
}

TEST_F(Practice, HintModeKeys)
{
    openLines(QStringLiteral("a.txt"), {QStringLiteral("一二三")});
    const Form1Model &m = w.model();
    press(key::F3);
    EXPECT_EQ(w.BmHelp, 0) << "F3 needs the pictures on";
    press(key::F4);
    EXPECT_EQ(w.BmHelpAll, 0);

    press(key::F1);   // temporary demonstration
    EXPECT_EQ(w.Showhelp, QStringLiteral("T"));
    EXPECT_EQ(w.TmpHelp, 1);
    EXPECT_FALSE(m.imghelphide.visible);
    press(key::F4);
    EXPECT_EQ(w.BmHelpAll, 1);
    EXPECT_TRUE(m.lbbmzi[0].visible);
    type(QStringLiteral("一"));   // the next change ends the temporary demonstration and the codes
    EXPECT_EQ(w.Showhelp, QStringLiteral("F"));
    EXPECT_EQ(w.BmHelpAll, 0);
    EXPECT_TRUE(m.imghelphide.visible);
    EXPECT_FALSE(m.lbbmzi[0].visible);

    press(key::F2);   // continuous demonstration
    EXPECT_EQ(w.UseHelp, 1);
    press(key::F3);   // temporary code hint: lasts until the next change
    EXPECT_EQ(w.BmHelp, 1);
    EXPECT_TRUE(m.lbbmci[3].visible);
    type(QStringLiteral("二"));
    EXPECT_EQ(w.BmHelp, 0);
    EXPECT_FALSE(m.lbbmci[3].visible);
    EXPECT_EQ(w.Showhelp, QStringLiteral("T"));
    press(key::F4);
    type(QStringLiteral("三"));
    EXPECT_EQ(w.BmHelp, 1) << "continuous codes come back after every change";
    press(key::F1);   // F1 while F2 is on ends both
    EXPECT_EQ(w.UseHelp, 0);
    EXPECT_EQ(w.Showhelp, QStringLiteral("F"));
    EXPECT_EQ(w.BmHelpAll, 0);
}

TEST_F(Practice, ChartKeysWorkAtWindowLevelBeforeAnyText)
{
    const Form1Model &m = w.model();
    auto visible = [&] {
        QString s;
        const char *names[] = {"横", "竖", "撇", "点", "折"};
        for (int i = 0; i < kChartCount; ++i)
            if (m.charts[i].visible)
                s += QString::fromUtf8(names[i]);
        return s;
    };
    struct Step { int key; const char *visible; const char *bigHelp; };
    const std::vector<std::pair<const char *, std::vector<Step>>> cases = {
        {"Up cycles", {{key::Up, "撇", "撇"}, {key::Up, "点", "点"}, {key::Up, "", ""}, {key::Up, "撇", "撇"}}},
        {"Left toggles", {{key::Left, "横", "横"}, {key::Left, "", ""}}},
        {"Left then Right", {{key::Left, "横", "横"}, {key::Right, "竖", "竖"}}},
        {"F5 leaves BigHelp, Left takes it over",
         {{key::F5, "横", ""}, {key::Left, "横", "横"}, {key::Left, "", ""}}},
        {"F5 then Up", {{key::F5, "横", ""}, {key::Up, "撇", "撇"}}},
        {"Esc keeps BigHelp", {{key::Down, "折", "折"}, {key::Esc, "", "折"}, {key::Down, "", ""}, {key::Down, "折", "折"}}},
        {"F6 F7 F8 F9", {{key::F6, "竖", ""}, {key::F7, "撇", ""}, {key::F8, "点", ""}, {key::F9, "折", ""}}},
    };
    for (const auto &[name, steps] : cases) {
        SCOPED_TRACE(name);
        w.BigHelp.clear();
        w.Bigshow();
        for (const Step &s : steps) {
            EXPECT_TRUE(w.keyPress(s.key, false));
            EXPECT_EQ(visible(), QString::fromUtf8(s.visible));
            EXPECT_EQ(w.BigHelp, QString::fromUtf8(s.bigHelp));
        }
    }
    EXPECT_FALSE(w.keyPress(key::F1, false));
    EXPECT_EQ(w.Showhelp, QString()) << "F1 to F4 do nothing without a text";
}

TEST_F(Practice, TypingClosesAChartChosenWithTheArrows)
{
    openLines(QStringLiteral("a.txt"), {QStringLiteral("一二")});
    press(key::Left);
    EXPECT_TRUE(w.model().chart(Chart::Heng).visible);
    type(QStringLiteral("一"));
    EXPECT_FALSE(w.model().chart(Chart::Heng).visible);
    EXPECT_EQ(w.BigHelp, QString());
}

TEST_F(Practice, F10InTheInputBoxOpensTheDialogOnce)
{
    openLines(QStringLiteral("a.txt"), {QStringLiteral("一")});
    dialogs.openCalls.clear();
    EXPECT_TRUE(w.keyPress(key::F10, true));
    EXPECT_EQ(dialogs.openCalls.size(), 1u);
}

TEST_F(Practice, PictureButtonsHighlightUnderThePointer)
{
    const Form1Model &m = w.model();
    w.mouseMove(Spot::imgcmd1);
    EXPECT_TRUE(m.imgcmd11.visible);
    w.mouseMove(Spot::imgcmd2);
    EXPECT_FALSE(m.imgcmd11.visible);
    EXPECT_TRUE(m.imgcmd22.visible);
    w.mouseMove(Spot::Image1);
    EXPECT_TRUE(m.Image3.visible);
    EXPECT_TRUE(m.imgcmd22.visible) << "the course buttons leave the icons alone";
    w.mouseMove(Spot::Other);
    EXPECT_TRUE(m.Image3.visible);
    w.mouseMove(Spot::Background);
    EXPECT_FALSE(m.Image3.visible);
    EXPECT_FALSE(m.imgcmd22.visible);
    EXPECT_EQ(w.click(Spot::imgcmd33), SecondaryWindow::FrmAbout);
    w.click(Spot::imghelphide);
    EXPECT_EQ(w.Showhelp, QString()) << "the banner does nothing without a text";
}

} // namespace
} // namespace orvane::test
