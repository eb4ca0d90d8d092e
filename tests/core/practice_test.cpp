/*
 * GoogleTest cases drive the typing tutor through TutorFixture, whose fakes record file dialogs,
 * message boxes and sounds, and take queued answers for them. A text is written into 练习文件 first
 * and then opened. Opening goes through the open dialog and creates or reads a progress file in
 * 练习进度, which holds the number of finished lines as a 32-bit little-endian value. Keys and typed
 * input then move through the lines, colour the cells and update the counters. The tests cover
 * opening, line reading, conversion of long lines, the typing checker, the input keys, the picture
 * buttons and the Exercise class on its own.
 */
#include <QFileInfo>
#include <filesystem>

#include "engine/sources/text_sources.h"
#include "tests/common/exercise_probe.h"
#include "tests/common/tutor_fixture.h"

namespace orvane::test {
namespace {

// Exactly 24 characters. Lines of this length open without a question, while one character more
// brings up the conversion prompt in the tests below.
const QString kLine24 = QStringLiteral("床前明月光，疑是地上霜。举头望明月，低头思故乡。");

// A text in 练习文件 of the given lines, opened with the dialog.
void openLines(TutorFixture &f, const QString &name, const QStringList &lines)
{
    // The file must exist before open() is called: a missing text is reported and nothing opens,
    // as ATextThatDisappearedIsReported shows.
    writeText(f.practice(name), crlf(lines));
    f.open(f.practice(name));
}

// Gives TEST_F bodies short forms of the fixture calls they use most, so each test reads as a
// sequence of user actions.
class Practice : public TutorTest {
protected:
    // Forwards to the free helper, so table-driven tests that build their own TutorFixture per
    // case open texts the same way.
    void openLines(const QString &name, const QStringList &lines) { test::openLines(*this, name, lines); }
    // Cells are numbered from 1 for the first character of the shown line, as cell(1) after typing
    // the first character shows.
    CellState cell(int k) { return tutor().model().cell(k); }
    const Exercise &exercise() { return tutor().exercise(); }
};

// --- opening a local text and its progress file ---

TEST_F(Practice, ANewTextCreatesItsProgressFileAndShowsTheFirstLine)
{
    // A text with no progress file yet: one is created holding le32(1), and the first line is
    // shown.
    openLines(QStringLiteral("lesson.txt"), {QStringLiteral("一二三"), QStringLiteral("四五六")});
    EXPECT_EQ(shown(), QStringLiteral("一二三"));
    EXPECT_EQ(exercise().lineNumber(), 1);
    EXPECT_TRUE(exercise().remembersProgress());
    // The progress file is found by the text's base name, here "lesson", not by its full path.
    EXPECT_EQ(readBytes(progress(QStringLiteral("lesson"))), le32(1));
    EXPECT_TRUE(tutor().model().inputBox.enabled);
    // Only the last 10 characters are compared because fileNameCaption may shorten the long
    // temporary path in front of the name.
    EXPECT_EQ(tutor().model().textName.caption.right(10), QStringLiteral("lesson.txt"));
    // Both sounds play in this order for one open: the notice first, then the open-file sound.
    EXPECT_EQ(sounds.played, (QStringList{QStringLiteral("通知.wav"), QStringLiteral("打开文件.wav")}));
    ASSERT_EQ(dialogs.openCalls.size(), 1u);
    // The filter follows the "description|pattern" form, and the dialog starts in the practice
    // folder.
    EXPECT_EQ(dialogs.openCalls[0].filter, QStringLiteral("五笔练习文本文件(*.txt)|*.txt"));
    EXPECT_EQ(dialogs.openCalls[0].defaultExt, QStringLiteral("*.txt"));
    EXPECT_EQ(dialogs.openCalls[0].initDir, path(QStringLiteral("练习文件")));
}

// Each stored value is traced through a fresh open to the line shown, the line number and the
// bytes left in the file afterwards.
TEST_F(Practice, StoredProgressDecidesTheFirstLineShown)
{
    // The field stored holds the raw bytes put in the progress file before opening, and after
    // holds the bytes expected once the text is open.
    struct Case { const char *name; QByteArray stored; QString shown; qint32 lineNumber; QByteArray after; };
    QStringList lines;
    for (int i = 1; i <= 20; ++i)
        lines << QStringLiteral("第%1行").arg(i);
    const std::vector<Case> cases = {
        {.name = "0 becomes 1", .stored = le32(0), .shown = QStringLiteral("第1行"), .lineNumber = 1, .after = le32(1)},
        {.name = "empty file reads 0", .stored = QByteArray(), .shown = QStringLiteral("第1行"), .lineNumber = 1, .after = le32(1)},
        {.name = "5 skips four lines", .stored = le32(5), .shown = QStringLiteral("第5行"), .lineNumber = 5, .after = le32(5)},
        {.name = "negative is not rewritten", .stored = le32(-3), .shown = QStringLiteral("第1行"), .lineNumber = 1,
         .after = le32(-3)},
        {.name = "past the end starts the text again", .stored = le32(50), .shown = QStringLiteral("第1行"), .lineNumber = 1,
         .after = le32(50)},
        {.name = "two bytes read as the low half", .stored = QByteArray("\x03\x00", 2), .shown = QStringLiteral("第3行"),
         .lineNumber = 3, .after = QByteArray("\x03\x00", 2)},
        {.name = "bytes after the fourth are kept", .stored = le32(2) + "tail", .shown = QStringLiteral("第2行"),
         .lineNumber = 2, .after = le32(2) + "tail"},
    };
    // Each case gets its own TutorFixture, so a progress file or open text from one case cannot
    // affect the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TutorFixture f;
        // Written before opening, so the open reads these bytes instead of creating a new file.
        writeBytes(f.progress(QStringLiteral("t")), c.stored);
        test::openLines(f, QStringLiteral("t.txt"), lines);
        EXPECT_EQ(f.shown(), c.shown);
        EXPECT_EQ(f.tutor().exercise().lineNumber(), c.lineNumber);
        EXPECT_EQ(readBytes(f.progress(QStringLiteral("t"))), c.after);
    }
}

// The extension check ignores letter case: "a.TxT" opens. A name ending in .doc, or in .bak after
// .txt, is refused.
TEST_F(Practice, OnlyTxtFilesOpen)
{
    writeText(practice(QStringLiteral("a.TxT")), crlf({QStringLiteral("好")}));
    open(practice(QStringLiteral("a.TxT")));
    EXPECT_EQ(shown(), QStringLiteral("好"));
    EXPECT_TRUE(messages.shown.empty());

    // Each refusal is checked on its own, so the message list is cleared before every attempt.
    for (const QString &bad : {QStringLiteral("lesson.doc"), QStringLiteral("lesson.txt.bak")}) {
        messages.shown.clear();
        open(practice(bad));
        ASSERT_EQ(messages.shown.size(), 1u);
        // The refusal message carries the full refused path between fixed Chinese text.
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("\r禁止打开文件！\r\r") + practice(bad)
                                              + QStringLiteral(" 不是文本文件（*.TXT）。\r\r不知道你是怎么搞的。在为本软件捉虫吗？　　　"));
        EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
        // A refused open leaves the text opened earlier in place.
        EXPECT_EQ(exercise().textPath(), practice(QStringLiteral("a.TxT"))) << "the open text stays";
    }
}

TEST_F(Practice, CancelReopensTheCurrentTextOrDoesNothing)
{
    open(QString());   // nothing open yet: only the reset happens
    EXPECT_FALSE(tutor().model().inputBox.enabled);
    EXPECT_TRUE(exercise().textPath().isEmpty());

    openLines(QStringLiteral("a.txt"), {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
    press(Key::PageDown);
    type(QStringLiteral("二"));
    press(Key::Enter);   // finished: resume at line 3
    EXPECT_EQ(shown(), QStringLiteral("三"));
    open(QString());
    // Reopening with 2 stored skips one physical line, so 二 is shown rather than 三: the stored
    // number counts finished lines, not lines passed.
    EXPECT_EQ(shown(), QStringLiteral("二")) << "the text opens again at its saved line";
    // Reopening the text starts the keystroke counters from zero.
    EXPECT_EQ(exercise().counters().keystrokes, 0);
}

// Paths of 37 characters or fewer stay whole. A longer one is cut either in its folder part (first
// 16 characters, then ".../") or in its name (last 18 characters after "...").
TEST(FileNameStrip, LongPathsAreShortened)
{
    // The lengths in the comments are what make each path exceed 37: 25 + 15 = 40 and 10 + 30 =
    // 40.
    const QString folder25 = QStringLiteral("/aaaaaaaaaaaaaaaaaaaaaaa/");      // 25 characters
    const QString name15 = QStringLiteral("bbbbbbbbbbb.txt");                 // 15
    const QString folder10 = QStringLiteral("/cccccccc/");                     // 10
    const QString name30 = QStringLiteral("dddddddddddddddddddddddddd.txt");  // 30
    const QString path37 = QStringLiteral("/eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee.txt");
    // Guards the boundary case, so a change to the literal cannot turn it into a path that is
    // shortened.
    ASSERT_EQ(path37.size(), 37);
    struct Case { const char *name; QString path; QString caption; };
    // Worked lengths: 16 + 4 + 15 = 35 characters for the long folder and 10 + 3 + 18 = 31 for the
    // long name. In the Windows path, "C:\" plus 13 letters makes the 16 kept characters, and the
    // separator stays a backslash.
    const std::vector<Case> cases = {
        {.name = "37 characters stay whole", .path = path37, .caption = path37},
        {.name = "a long folder keeps its first 16 characters", .path = folder25 + name15,
         .caption = folder25.left(16) + QStringLiteral(".../") + name15},
        {.name = "a long name keeps its last 18 characters", .path = folder10 + name30,
         .caption = folder10 + QStringLiteral("...") + name30.right(18)},
        {.name = "a Windows path: its first 16 characters, then ...\\",
         .path = QStringLiteral("C:\\aaaaaaaaaaaaaaaaaaaaaa\\bbbbbbbbbbb.txt"),
         .caption = QStringLiteral("C:\\") + QString(13, QLatin1Char('a')) + QStringLiteral("...\\bbbbbbbbbbb.txt")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fileNameCaption(c.path), c.caption) << c.name;
}

// The progress file is matched by base name regardless of letter case and of the text's folder.
// Lesson.SAV with 2 stored makes other/LESSON.TXT resume at 二, and no second .SAV file appears.
TEST_F(Practice, NamesDifferingInLetterCaseShareOneProgressFile)
{
    writeBytes(progress(QStringLiteral("Lesson")), le32(2));
    QDir().mkpath(path(QStringLiteral("other")));
    writeText(path(QStringLiteral("other/LESSON.TXT")), crlf({QStringLiteral("一"), QStringLiteral("二")}));
    open(path(QStringLiteral("other/LESSON.TXT")));
    EXPECT_EQ(shown(), QStringLiteral("二"));
    EXPECT_EQ(QDir(path(QStringLiteral("练习进度"))).entryList(QDir::Files), QStringList{QStringLiteral("Lesson.SAV")});
}

TEST_F(Practice, AMissingProgressFolderIsCreatedSilently)
{
    // With 练习进度 gone, opening must create the folder as well as the file, and show no message.
    QDir(path(QStringLiteral("练习进度"))).removeRecursively();
    openLines(QStringLiteral("a.txt"), {QStringLiteral("一")});
    EXPECT_EQ(savedProgress(QStringLiteral("a")), 1);
    EXPECT_TRUE(messages.shown.empty());
}

// Each case spoils the progress location before opening. The text must still be practised, with
// one message mentioning 进度, and no repeat when later lines finish.
TEST(PracticeProgress, AProgressFileThatCannotBeKeptIsReportedAndPractiseGoesOn)
{
    // The spoil function runs on the fresh fixture before the text is written and opened.
    struct Case { const char *name; std::function<void(TutorFixture &)> spoil; };
    std::vector<Case> cases = {
        {.name = "the progress folder is a file", .spoil = [](TutorFixture &f) {
             QDir(f.path(QStringLiteral("练习进度"))).removeRecursively();
             writeBytes(f.path(QStringLiteral("练习进度")), "x");
         }},
        {.name = "the progress file is a folder",
         .spoil = [](TutorFixture &f) { QDir().mkpath(f.progress(QStringLiteral("a"))); }},
    };
#ifdef Q_OS_UNIX
    // /dev/full opens for writing but every write fails for lack of space, so the failure arises
    // on writing rather than on opening.
    cases.push_back({.name = "writing fails (a full disk)", .spoil = [](TutorFixture &f) {
                         std::filesystem::create_symlink("/dev/full", f.progress(QStringLiteral("a")).toStdString());
                     }});
#endif
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TutorFixture f;
        c.spoil(f);
        openLines(f, QStringLiteral("a.txt"), {QStringLiteral("一"), QStringLiteral("二")});
        // Exactly one message after opening, and its text mentions 进度.
        ASSERT_EQ(f.messages.shown.size(), 1u);
        EXPECT_TRUE(f.messages.shown[0].text.contains(QStringLiteral("进度")));
        EXPECT_EQ(f.shown(), QStringLiteral("一")) << "the text is practised all the same";
        EXPECT_FALSE(f.tutor().exercise().remembersProgress());
        // Finishing the first line would normally save progress again. The count staying at 1
        // below shows no second report is made.
        f.type(QStringLiteral("一"));
        f.press(Key::Enter);
        EXPECT_EQ(f.shown(), QStringLiteral("二"));
        EXPECT_EQ(f.messages.shown.size(), 1u) << "said once, not at every line";
    }
}

// Opening a path that does not exist reports it with the path in the message, leaves the input box
// disabled and keeps no text path.
TEST_F(Practice, ATextThatDisappearedIsReported)
{
    open(practice(QStringLiteral("gone.txt")));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(practice(QStringLiteral("gone.txt"))));
    EXPECT_FALSE(tutor().model().inputBox.enabled);
    EXPECT_TRUE(exercise().textPath().isEmpty());
}

// --- reading and showing lines ---

TEST_F(Practice, AfterTheLastLineTheFirstComesAgain)
{
    openLines(QStringLiteral("a.txt"), {QStringLiteral("一"), QStringLiteral("二")});
    type(QStringLiteral("一"));
    press(Key::Enter);
    type(QStringLiteral("二"));
    press(Key::Enter);
    EXPECT_EQ(shown(), QStringLiteral("一"));
    EXPECT_EQ(exercise().lineNumber(), 1);
    EXPECT_EQ(savedProgress(QStringLiteral("a")), 3) << "the wrap-around itself writes nothing";
}

// A zero-byte text shows an empty line. Enter and PageDown keep showing it, and no error is
// raised.
TEST_F(Practice, ATextWithoutLinesShowsAnEmptyLine)
{
    writeBytes(practice(QStringLiteral("empty.txt")), QByteArray());
    open(practice(QStringLiteral("empty.txt")));
    EXPECT_EQ(shown(), QString());
    press(Key::Enter);
    press(Key::PageDown);
    EXPECT_EQ(shown(), QString());
    EXPECT_TRUE(messages.shown.empty());
}

// An ASCII comma inside a line splits it: the part before it is shown first, and PageDown moves on
// to the part after it.
TEST_F(Practice, ACommaSplitsALineIntoTwo)
{
    openLines(QStringLiteral("a.txt"), {QStringLiteral("前半,后半")});
    EXPECT_EQ(shown(), QStringLiteral("前半"));
    press(Key::PageDown);
    EXPECT_EQ(shown(), QStringLiteral("后半"));
}

TEST_F(Practice, LongLinesOfferTheConversionWithAPreview)
{
    // The first line is 24 characters and needs no conversion, line25 is one character over, and
    // line80 holds 80 consecutive code points starting at 一.
    const QString line25 = kLine24 + QStringLiteral("多");
    QString line80;
    for (int i = 0; i < 80; ++i)
        line80 += QChar(u'一' + i);
    // Both conversion prompts are answered with Cancel, one answer each, in the order they appear.
    messages.answers = {MsgResult::Cancel, MsgResult::Cancel};
    openLines(QStringLiteral("long.txt"), {kLine24, line25, line80});
    EXPECT_EQ(shown(), kLine24);
    EXPECT_TRUE(messages.shown.empty()) << "24 characters ask nothing";

    // Reaching the 25-character line asks once. The preview shows its first 24 characters, then
    // four carriage returns and "……".
    press(Key::PageDown);
    ASSERT_EQ(messages.shown.size(), 1u);
    const QString head = QStringLiteral("\r你所打开的练习文件格式非 Orvane 软件专用格式。　　　\r\r\r内容预览：");
    EXPECT_EQ(messages.shown[0].text, head + kLine24 + QStringLiteral("\r\r\r\r……\r\r\r\r要进行格式转换吗？"));
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::OkCancel);
    // After Cancel only the first 24 characters of the long line are practised, the same text as
    // kLine24.
    EXPECT_EQ(shown(), kLine24) << "Cancel practises the first 24 characters";

    press(Key::PageDown);
    ASSERT_EQ(messages.shown.size(), 2u) << "the next long line asks again";
    // The 80-character line's preview shows 22, 27 and 24 characters (73 in all) separated by
    // blank lines, then "……".
    EXPECT_EQ(messages.shown[1].text, head + line80.left(22) + QStringLiteral("\r\r") + line80.mid(22, 27)
                                          + QStringLiteral("\r\r") + line80.mid(49, 24)
                                          + QStringLiteral("……\r\r\r\r要进行格式转换吗？"));
}

// Conversion of a text outside 练习文件 writes a copy of the same name into 练习文件 and practises that
// copy at once.
TEST_F(Practice, ConvertingATextFromAnotherFolder)
{
    QDir().mkpath(path(QStringLiteral("elsewhere")));
    const QString source = path(QStringLiteral("elsewhere/story.txt"));
    // The first line is 29 characters long. The second mixes ASCII letters, a space, a digit, a
    // comma and quotes, to show how conversion treats them.
    writeText(source, crlf({kLine24 + QStringLiteral("多出来的字"), QStringLiteral("Ab 1,x\"y\"")}));
    // An existing progress file for "story" holding 1, which the converted copy shares because it
    // has the same base name.
    writeBytes(progress(QStringLiteral("story")), le32(1));
    messages.answers = {MsgResult::Ok};
    open(source);

    const QString target = practice(QStringLiteral("story.txt"));
    // Message 0 is the conversion prompt and message 1 reports where the copy was saved.
    ASSERT_GE(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, QStringLiteral("\r文件转换完毕!\r\r新文件保存为 ") + target
                                          + QStringLiteral(" 。　　　\r\r\r单击“确定”后进入练习。"));
    EXPECT_EQ(exercise().textPath(), target);
    // The five characters beyond 24 run on into the next line. ASCII letters, space and digit
    // become full-width, the comma and quotes are dropped, and the copy is written as GB18030 with
    // CRLF.
    EXPECT_EQ(readBytes(target), toGb18030(crlf({kLine24, QStringLiteral("多出来的字Ａｂ　１ｘｙ")})));
    EXPECT_EQ(shown(), kLine24) << "the converted text is practised at once";
    EXPECT_EQ(exercise().lineNumber(), 1);
    EXPECT_EQ(savedProgress(QStringLiteral("story")), 1);
    // The first 6 bytes are the GB18030 encoding of three Chinese characters at 2 bytes each,
    // unchanged in the source.
    EXPECT_EQ(readBytes(source).left(6), toGb18030(kLine24.left(3))) << "the source is untouched";
}

// Builds a 48-character line: 23 characters, one surrogate pair, then 24 more. The pair is the
// 24th character but the 25th UTF-16 unit.
TEST_F(Practice, AConversionNeverCutsACharacterBeyondTheBmp)
{
    const QString pair = QStringLiteral("\U00020000");
    QDir().mkpath(path(QStringLiteral("elsewhere")));
    const QString source = path(QStringLiteral("elsewhere/wide.txt"));
    writeText(source, crlf({kLine24.left(23) + pair + kLine24}));
    messages.answers = {MsgResult::Ok};
    open(source);
    const QString target = practice(QStringLiteral("wide.txt"));
    ASSERT_EQ(exercise().textPath(), target);
    // The first line stops at 23 characters so the pair is never split. The next line starts with
    // the pair and holds 24 characters (25 code units), and the remaining 2 form the last line.
    EXPECT_EQ(readBytes(target), toGb18030(crlf({kLine24.left(23), pair + kLine24.left(22),
                                                                        kLine24.right(2)})))
        << "the pair starts the next line whole, and that line holds 24 characters";
    EXPECT_EQ(shown(), kLine24.left(23));
    messages.shown.clear();
    press(Key::PageDown);
    EXPECT_EQ(shown(), pair + kLine24.left(22));
    // The pair line is not re-offered for conversion although it has 25 code units, because it has
    // 24 characters.
    EXPECT_TRUE(messages.shown.empty()) << "the converted text is in the practice format";
}

// The target of a conversion of a file already in 练习文件 would be the file itself, so the save
// dialog is used instead of writing there.
TEST_F(Practice, ATextIsNeverConvertedOntoItself)
{
    const QString inside = practice(QStringLiteral("long.txt"));
    writeText(inside, crlf({kLine24 + QStringLiteral("多")}));
    const QByteArray original = readBytes(inside);
    const QString other = practice(QStringLiteral("long2.txt"));
    messages.answers = {MsgResult::Ok};
    // Answers for two save dialogs, used in order: the source's own name, then a different one.
    dialogs.saves = {inside, other};   // the same name again, then another
    open(inside);
    ASSERT_EQ(dialogs.saveCalls.size(), 2u);
    // Index 1 is the first refusal of the same name, because index 0 is the conversion prompt.
    // Index 2 repeats it for the second attempt.
    EXPECT_EQ(messages.shown[1].text, QStringLiteral("\r文件已经打开，请用新的文件名保存。"));
    EXPECT_EQ(messages.shown[1].icon, MsgIcon::Critical);
    EXPECT_EQ(messages.shown[2].text, messages.shown[1].text) << "the same name is refused again";
    // The refused attempts never write to the source.
    EXPECT_EQ(readBytes(inside), original);
    EXPECT_EQ(exercise().textPath(), other);
    EXPECT_EQ(shown(), kLine24);
}

// The link (or the capitalised path on Windows) reaches the same file as 练习文件/long.txt, so it is
// treated as converting onto itself.
TEST_F(Practice, AnotherSpellingOfTheSameFileCountsAsTheSameFile)
{
    const QString inside = practice(QStringLiteral("long.txt"));
    writeText(inside, crlf({kLine24 + QStringLiteral("多")}));
    const QByteArray original = readBytes(inside);
#ifdef Q_OS_WIN
    // Windows' file names ignore letter case: the path in capitals is another spelling of the file.
    const QString link = inside.toUpper();
#else
    QDir().mkpath(path(QStringLiteral("links")));
    const QString link = path(QStringLiteral("links/long.txt"));
    std::filesystem::create_symlink(inside.toStdString(), link.toStdString());
#endif
    messages.answers = {MsgResult::Ok};
    open(link);   // converting it would write 练习文件/long.txt: the file being read
    // No save answers are queued, so the only save dialog is cancelled and no conversion is
    // written.
    EXPECT_EQ(dialogs.saveCalls.size(), 1u);
    EXPECT_EQ(readBytes(inside), original);
    EXPECT_EQ(shown(), kLine24) << "save dialog cancelled: practised as it is";
    // The text stays open under the spelling it was opened with, not the resolved path.
    EXPECT_EQ(exercise().textPath(), link);
}

// A converted copy saved with a non-txt name gets ".txt" appended, and the copy is what gets
// practised.
TEST_F(Practice, AConvertedCopySavedAsAnotherTypeGetsATxtNameAndIsPractised)
{
    const QString inside = practice(QStringLiteral("long.txt"));
    writeText(inside, crlf({kLine24 + QStringLiteral("多"), QStringLiteral("二")}));
    messages.answers = {MsgResult::Ok};
    dialogs.saves = {practice(QStringLiteral("long.doc"))};
    open(inside);
    EXPECT_TRUE(QFile::exists(practice(QStringLiteral("long.doc.txt"))));
    EXPECT_FALSE(QFile::exists(practice(QStringLiteral("long.doc"))));
    EXPECT_TRUE(tutor().model().inputBox.enabled);
    EXPECT_EQ(exercise().textPath(), practice(QStringLiteral("long.doc.txt")));
    // The progress key is "long", the base name up to the first dot of long.doc.txt.
    EXPECT_EQ(savedProgress(QStringLiteral("long")), 1);
}

// --- the typing checker ---

TEST_F(Practice, RightAndWrongCharactersColourTheirCells)
{
    // Typing 我 then 门 where 们 is due colours cell 1 Right and cell 2 Wrong, and plays the error
    // sound once.
    openLines(QStringLiteral("a.txt"), {QStringLiteral("我们学习五笔")});
    // Earlier sounds from opening are cleared, so only the typing's sounds are compared.
    sounds.played.clear();
    type(QStringLiteral("我"));
    type(QStringLiteral("门"));
    EXPECT_EQ(cell(1), CellState::Right);
    EXPECT_EQ(cell(2), CellState::Wrong);
    EXPECT_EQ(cell(3), CellState::Untyped);
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("打错字.wav")});
    EXPECT_EQ(exercise().counters().keystrokes, 2);
    EXPECT_EQ(exercise().counters().rightKeystrokes, 1);

    // Backspace clears the cell's colour and moves the position back to 1, but does not lower the
    // counters.
    backspace();
    EXPECT_EQ(cell(2), CellState::Untyped);
    EXPECT_EQ(exercise().position(), 1);
    // The retyped character is counted again: 3 keystrokes, 2 of them right.
    type(QStringLiteral("们"));
    EXPECT_EQ(cell(2), CellState::Right);
    EXPECT_EQ(exercise().counters().keystrokes, 3);
    EXPECT_EQ(exercise().counters().rightKeystrokes, 2);
}

// A word committed in one piece (or a paste): every new character is compared, coloured and counted, and one
// wrong character among them sounds the alarm once.
TEST(PracticeCommits, EachNewCharacterOfACommitIsCheckedAndCounted)
{
    const QString pair = QStringLiteral("\U00020000");
    // One commit scenario: the line shown, text typed before the commit, the committed text, and
    // the cell colours, counters and alarm expected after it.
    struct Row {
        const char *name;
        QString line, typedBefore, commit;
        std::vector<CellState> cells;   // cells 1.. after the commit
        int keystrokes, right;
        bool alarm;
    };
    // Worked row: on 中国同 with 中 already typed, committing 中国 gives 中中国. Cell 2 holds 中 against 国
    // (Wrong) and cell 3 holds 国 against 同 (Wrong), so the totals are 3 keystrokes with 1 right
    // and a single alarm.
    const std::vector<Row> rows = {
        {"a word typed right", QStringLiteral("网站商品"), {}, QStringLiteral("网站"),
         {CellState::Right, CellState::Right, CellState::Untyped}, 2, 2, false},
        {"a word where another is due", QStringLiteral("中国同"), QStringLiteral("中"), QStringLiteral("中国"),
         {CellState::Right, CellState::Wrong, CellState::Wrong}, 3, 1, true},
        {"a word wrong at its start only", QStringLiteral("商品"), {}, QStringLiteral("伤品"),
         {CellState::Wrong, CellState::Right}, 2, 1, true},
        {"a character beyond the BMP is one keystroke", QStringLiteral("中") + pair + QStringLiteral("文"), {},
         QStringLiteral("中") + pair, {CellState::Right, CellState::Right, CellState::Right, CellState::Untyped}, 2, 2,
         false},
        {"a commit past the line's end", QStringLiteral("中"), {}, QStringLiteral("中二三"),
         {CellState::Right, CellState::Wrong, CellState::Wrong}, 3, 1, true},
    };
    // Each row uses a fresh fixture, so counters and sounds start from nothing.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TutorFixture f;
        openLines(f, QStringLiteral("a.txt"), {row.line});
        f.type(row.typedBefore);
        // Sounds from typedBefore are dropped, so the alarm check covers only the commit.
        f.sounds.played.clear();
        f.type(row.commit);
        const Tutor &t = f.tutor();
        // The pair in the BMP row fills cells 2 and 3, one per UTF-16 unit, yet counts as a single
        // keystroke.
        for (size_t k = 0; k < row.cells.size(); ++k)
            EXPECT_EQ(t.model().cell(int(k) + 1), row.cells[k]) << "cell " << k + 1;
        EXPECT_EQ(t.exercise().counters().keystrokes, row.keystrokes);
        EXPECT_EQ(t.exercise().counters().rightKeystrokes, row.right);
        EXPECT_EQ(f.sounds.played, row.alarm ? QStringList{QStringLiteral("打错字.wav")} : QStringList{});
        // The position counts UTF-16 units of everything typed, so the pair row ends at 3.
        EXPECT_EQ(t.exercise().position(), (row.typedBefore + row.commit).size());
    }
}

// A selection replaced by text of the same length adds no keystroke and leaves cell 2 Right even
// though 门 differs from 们.
TEST_F(Practice, AReplacedSelectionCountsNothing)
{
    openLines(QStringLiteral("a.txt"), {QStringLiteral("我们学习五笔")});
    type(QStringLiteral("我们"));
    tutor().inputChanged(QStringLiteral("我门"));   // same length
    EXPECT_EQ(exercise().counters().keystrokes, 2);
    EXPECT_EQ(cell(2), CellState::Right);
}

// A 24-character line moves on by itself as soon as its 24th character is typed right. A mistake
// at the start does not stop it, but a wrong last character does.
TEST_F(Practice, AFullLineFinishesWhenItsLastTwoCharactersAreRight)
{
    openLines(QStringLiteral("a.txt"), {kLine24, QStringLiteral("下一行")});
    // Only the first character is wrong, so the first 23 typed contain one mistake far from the
    // end.
    QString wrongStart = kLine24;
    wrongStart[0] = QChar(u'错');
    type(wrongStart.left(23));
    type(QStringLiteral("错"));
    EXPECT_EQ(shown(), kLine24) << "a wrong 24th character keeps the line";
    backspace();
    type(kLine24.right(1));
    // Finishing the line stores 2, clears the input box and resets every cell's colour, as checked
    // below.
    EXPECT_EQ(shown(), QStringLiteral("下一行")) << "earlier mistakes do not keep it";
    EXPECT_EQ(exercise().lineNumber(), 2);
    EXPECT_EQ(savedProgress(QStringLiteral("a")), 2);
    EXPECT_EQ(tutor().model().inputBox.text, QString());
    EXPECT_EQ(cell(24), CellState::Untyped);
}

// A character typed beyond the end of a short line is coloured Wrong.
TEST_F(Practice, TypingPastAShortLineIsWrong)
{
    openLines(QStringLiteral("a.txt"), {QStringLiteral("一")});
    type(QStringLiteral("一二"));
    EXPECT_EQ(cell(2), CellState::Wrong);
    EXPECT_EQ(exercise().counters().rightKeystrokes, 0);
}

// The counters are 16-bit and stop at 32767 instead of wrapping to a negative value.
TEST_F(Practice, CountersStopAtTheirLimit)
{
    openLines(QStringLiteral("a.txt"), {QStringLiteral("一")});
    // ExerciseProbe sets both counters to the limit directly instead of typing 32767 characters.
    ExerciseProbe::setCounters(tutor().exercise(), 32767, 32767);
    type(QStringLiteral("一"));
    EXPECT_EQ(exercise().counters().keystrokes, 32767);
    EXPECT_EQ(exercise().counters().rightKeystrokes, 32767);
}

// --- the input keys ---

TEST_F(Practice, EnterFinishesATypedLineEvenWithMistakes)
{
    // The middle line is empty, to show that Enter finishes it without any typing.
    openLines(QStringLiteral("a.txt"), {QStringLiteral("一二三"), QString(), QStringLiteral("四")});
    type(QStringLiteral("一二"));
    // With only 2 of 3 characters typed, keyPress returns false: the key is not consumed and the
    // line stays.
    EXPECT_FALSE(tutor().keyPress(Key::Enter, true)) << "not all typed: Enter does nothing";
    EXPECT_EQ(shown(), QStringLiteral("一二三"));
    type(QStringLiteral("错"));
    // Once the count of typed characters matches the line, Enter is consumed and finishes it even
    // with 错 in place of 三.
    EXPECT_TRUE(tutor().keyPress(Key::Enter, true));
    EXPECT_EQ(shown(), QString());
    EXPECT_EQ(savedProgress(QStringLiteral("a")), 2);
    press(Key::Enter);   // an empty line finishes at once
    EXPECT_EQ(shown(), QStringLiteral("四"));
    EXPECT_EQ(exercise().lineNumber(), 3);
}

TEST_F(Practice, PageDownSkipsWithoutProgressAndF12StartsAgain)
{
    openLines(QStringLiteral("a.txt"), {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
    type(QStringLiteral("一"));
    press(Key::Enter);
    press(Key::PageDown);
    EXPECT_EQ(shown(), QStringLiteral("三"));
    EXPECT_EQ(exercise().lineNumber(), 2);
    EXPECT_EQ(savedProgress(QStringLiteral("a")), 2);
    // The counters are read as int16 values, as in CountersStopAtTheirLimit.
    const std::int16_t keystrokesBefore = exercise().counters().keystrokes;
    press(Key::F12);
    EXPECT_EQ(shown(), QStringLiteral("一"));
    EXPECT_EQ(exercise().lineNumber(), 1);
    EXPECT_EQ(savedProgress(QStringLiteral("a")), 1);
    EXPECT_EQ(exercise().counters().keystrokes, keystrokesBefore) << "the counters go on";
}

// Backspace with nothing typed moves the position to -1 and leaves the counted input empty.
TEST_F(Practice, BackspaceInAnEmptyBox)
{
    openLines(QStringLiteral("a.txt"), {QStringLiteral("一二")});
    // F2 fills the large-character display. With no picture, the caption holds the character.
    press(Key::F2);
    ASSERT_EQ(tutor().model().largeCharacter.caption, QStringLiteral("一")) << "no picture: the character stands in";
    backspace();
    EXPECT_EQ(exercise().position(), -1);
    EXPECT_EQ(exercise().countedInput(), QString());
    EXPECT_EQ(tutor().model().largeCharacter.caption, QStringLiteral("一")) << "no hint for a place before the line";
}

// Deleting a surrogate pair must clear both of its cells and leave the next character to be
// counted as usual.
TEST_F(Practice, BackspaceOverACharacterBeyondTheBmpKeepsCounting)
{
    // The input box deletes such a character whole: both halves of its surrogate pair go.
    const QString pair = QStringLiteral("\U00020000");
    openLines(QStringLiteral("a.txt"), {QStringLiteral("中") + pair + QStringLiteral("文")});
    type(QStringLiteral("中") + pair);
    EXPECT_EQ(cell(3), CellState::Right);
    // keyPress returns false, so the input box handles Backspace itself. The next line stands in
    // for the box removing the whole pair.
    EXPECT_FALSE(tutor().keyPress(Key::Backspace, true));
    tutor().inputChanged(QStringLiteral("中"));
    EXPECT_EQ(exercise().position(), 1);
    EXPECT_EQ(exercise().countedInput(), QStringLiteral("中"));
    EXPECT_EQ(cell(2), CellState::Untyped) << "both halves' cells are white again";
    EXPECT_EQ(cell(3), CellState::Untyped);
    type(QStringLiteral("错"));
    // Three keystrokes: 中, the pair, and 错. 错 lands on position 2 and colours cell 2 Wrong against
    // the pair's first half.
    EXPECT_EQ(exercise().counters().keystrokes, 3) << "the next character typed is counted";
    EXPECT_EQ(exercise().position(), 2);
    EXPECT_EQ(cell(2), CellState::Wrong);
}

// F10 pressed in the input box is consumed there and opens exactly one file dialog.
TEST_F(Practice, F10InTheInputBoxOpensTheDialogOnce)
{
    openLines(QStringLiteral("a.txt"), {QStringLiteral("一")});
    // The dialog call from opening the text is cleared, so only F10's call is counted.
    dialogs.openCalls.clear();
    EXPECT_TRUE(tutor().keyPress(Key::F10, true));
    EXPECT_EQ(dialogs.openCalls.size(), 1u);
}

// Pointing at a settings or lookup button lights only that button. The text buttons light without
// clearing the others, Spot::Other changes nothing, and the background clears every highlight.
TEST_F(Practice, PictureButtonsHighlightUnderThePointer)
{
    const MainWindowModel &m = tutor().model();
    tutor().mouseMove(Spot::SettingsButton);
    EXPECT_TRUE(m.settingsButtonLit.visible);
    tutor().mouseMove(Spot::LookupButton);
    EXPECT_FALSE(m.settingsButtonLit.visible);
    EXPECT_TRUE(m.lookupButtonLit.visible);
    tutor().mouseMove(Spot::LocalTextButton);
    EXPECT_TRUE(m.localTextButtonLit.visible);
    EXPECT_TRUE(m.lookupButtonLit.visible) << "the text buttons leave the others alone";
    tutor().mouseMove(Spot::Other);
    EXPECT_TRUE(m.localTextButtonLit.visible);
    tutor().mouseMove(Spot::Background);
    EXPECT_FALSE(m.localTextButtonLit.visible);
    EXPECT_FALSE(m.lookupButtonLit.visible);
    // Clicking the lit About picture opens the About window.
    EXPECT_EQ(tutor().click(Spot::AboutButtonLit), SecondaryWindow::About);
}

// Without a text the hint cover does nothing. With one open, a click turns on hints with pictures
// once and hides the cover.
TEST_F(Practice, TheHintCoverActsAsF1OnlyWithATextOpen)
{
    EXPECT_EQ(tutor().click(Spot::HintCover), SecondaryWindow::None);
    EXPECT_FALSE(tutor().hintModes().hintsShown) << "the cover does nothing without a text";
    EXPECT_TRUE(tutor().model().hintCover.visible);

    openLines(QStringLiteral("a.txt"), {QStringLiteral("一")});
    tutor().click(Spot::HintCover);
    EXPECT_EQ(tutor().hintModes(), (HintModes{.hintsShown = true, .picturesOnce = true}));
    EXPECT_FALSE(tutor().model().hintCover.visible);
}

// The exercise on its own: a shared text starts at its first line and remembers nothing, whatever the
// text before it had reached; a text used up starts again at its first line.
TEST(ExerciseOperations, ASharedTextRemembersNoLine)
{
    // A fixture is used only for its folders and files, while the Exercise under test is made on
    // its own.
    TutorFixture f;
    writeText(f.practice(QStringLiteral("a.txt")), crlf({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}));
    writeBytes(f.progress(QStringLiteral("a")), le32(3));
    Exercise e;
    // Opening locally with 3 stored gives resumeLine 3 and keeps the progress file.
    const TextOpening local = e.openLocal(f.practice(QStringLiteral("a.txt")), f.progress(QStringLiteral("a")));
    EXPECT_TRUE(local.opened);
    EXPECT_TRUE(local.progressKept);
    EXPECT_EQ(local.resumeLine, 3);
    EXPECT_EQ(e.nextLine(73).preview, QStringLiteral("三"));

    const TextOpening shared = e.openShared(f.practice(QStringLiteral("a.txt")));
    EXPECT_TRUE(shared.opened);
    EXPECT_FALSE(shared.progressKept);
    EXPECT_FALSE(e.remembersProgress());
    EXPECT_FALSE(e.progressFile().isOpen());
    EXPECT_EQ(e.lineNumber(), 1) << "not the line the text before had reached";
    EXPECT_EQ(e.nextLine(73).preview, QStringLiteral("一"));
    // Finishing a line of a shared text reports NotKept instead of writing progress.
    EXPECT_EQ(e.finishLine(), ProgressSave::NotKept);
    e.nextLine(73);
    e.nextLine(73);
    // After 一, 二 and 三 have been read, the fourth read succeeds by wrapping, with read and wrapped
    // both true and 一 as its preview.
    const NextLine again = e.nextLine(73);
    EXPECT_TRUE(again.read);
    EXPECT_TRUE(again.wrapped);
    EXPECT_EQ(again.preview, QStringLiteral("一"));
    // The local progress file still holds 3 after the shared text has finished a line.
    EXPECT_EQ(fromLe32(readBytes(f.progress(QStringLiteral("a")))), 3) << "the local text's progress is left alone";
}

} // namespace
} // namespace orvane::test
