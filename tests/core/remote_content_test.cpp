/*
 * Drives the tutor through opening the text named by the remote content configuration, and checks
 * what the model, the shown line, the message boxes and the sounds end up as. Each test writes a
 * configuration with a title line and a path line, then calls openShared. A well-formed path line
 * opens the named file, or the help text beside the configuration. Malformed lines and unopenable
 * files end with one message, no text open and every hint off. A shared text stays usable but
 * writes no progress, and losing it mid-practice also stops the clock.
 */
#include "engine/sources/shared_text_config.h"

#include "tests/common/tutor_fixture.h"

namespace orvane::test {
namespace {

// The configuration with the given path line as its second line.
void configure(TutorFixture &f, const QString &pathLine)
{
    // Lines are joined with CRLF. Tests vary the title line without changing the outcome; the
    // second line is the one read as the path line.
    writeText(f.ini(), crlf({QStringLiteral("Orvane　远程练习内容配置"), pathLine}));
}

// No text open, and every hint off.
void expectClosed(TutorFixture &f)
{
    const MainWindowModel &m = f.tutor().model();
    EXPECT_FALSE(m.inputBox.enabled);
    EXPECT_FALSE(m.inputBox.visible);
    EXPECT_FALSE(m.practiceLine.visible);
    EXPECT_TRUE(f.tutor().exercise().textPath().isEmpty());
    EXPECT_EQ(m.textName.caption, QStringLiteral("练习文件类型: *.txt"));
    // HintModes{} is the default-constructed set, so every hint mode must be off after a failure,
    // not only the ones openWithHints switched on.
    EXPECT_EQ(f.tutor().hintModes(), HintModes{});
    EXPECT_TRUE(m.hintCover.visible);
    EXPECT_FALSE(m.characterCode[0].visible);
}

// A local text with pictures and codes shown all the time, so that a failure has hints to turn off.
void openWithHints(TutorFixture &f)
{
    writeText(f.practice(QStringLiteral("local.txt")), crlf({QStringLiteral("本地")}));
    f.open(f.practice(QStringLiteral("local.txt")));
    f.press(Key::F2);
    f.press(Key::F4);
    // Guards the precondition: if the keys stopped turning codesAlways on, expectClosed would pass
    // without the failure having anything to turn off.
    ASSERT_TRUE(f.tutor().hintModes().codesAlways);
    // Drops messages from opening the local text, so the failing cases can require exactly one
    // message from openShared.
    f.messages.shown.clear();
}

class Remote : public TutorTest {};

TEST_F(Remote, TheDefaultConfigurationOpensTheHelpText)
{
    // The default configuration has an empty Path= line, which selects the help text; that text
    // must sit in the fixture folder under its fixed name.
    ASSERT_TRUE(writeDefaultConfiguration(ini()));
    writeText(path(QStringLiteral("局域网中同步练习说明.txt")), crlf({QStringLiteral("说明")}));
    openShared();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(shown(), QStringLiteral("说明"));
    EXPECT_EQ(tutor().model().textName.caption, path(QStringLiteral("局域网中同步练习说明.txt")));
    // A help text opened this way keeps no progress, and opening it plays the notification sound
    // once.
    EXPECT_FALSE(tutor().exercise().remembersProgress());
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("通知.wav")});

    const QByteArray written = readBytes(ini());
    // The file is written in GB18030 with CRLF line ends: the title, an empty Path= line, then a
    // blank line. Between this start and the closing blank line the content is not checked.
    EXPECT_TRUE(written.startsWith(QByteArray(toGb18030(QStringLiteral("Orvane　远程练习内容配置\r\nPath=\r\n\r\n")))));
    EXPECT_TRUE(written.endsWith("\r\n\r\n"));
}

TEST(RemotePathLine, ChoosesTheTextOrRefusesTheLine)
{
    const QString help = QStringLiteral("说明"), shared = QStringLiteral("共享");
    struct Case { const char *name; QString line; QString shown = {}; bool malformed = false; };
    // Not a path: each case replaces %1 with the a.txt path inside its own fresh TutorFixture
    // folder.
    const QString target = QStringLiteral("%1");   // the shared text's path, filled in for each folder
    // The key is accepted in three spellings only, Path, path and PATH; a blank before = or
    // another letter case is malformed. The 12-character line, Path= followed by C:\a.tx, does not
    // fail but opens the help text.
    const std::vector<Case> cases = {
        {.name = "Path=", .line = QStringLiteral("Path=") + target, .shown = shared},
        {.name = "path=", .line = QStringLiteral("path=") + target, .shown = shared},
        {.name = "PATH=", .line = QStringLiteral("PATH=") + target, .shown = shared},
        {.name = "a path line of 12 characters opens the help text", .line = QStringLiteral("Path=C:\\a.tx"), .shown = help},
        {.name = "a blank before =", .line = QStringLiteral("Path = ") + target, .malformed = true},
        {.name = "other letter case", .line = QStringLiteral("pATH=") + target, .malformed = true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TutorFixture f;
        writeText(f.path(QStringLiteral("局域网中同步练习说明.txt")), crlf({help}));
        writeText(f.path(QStringLiteral("a.txt")), crlf({shared}));
        configure(f, QString(c.line).replace(QStringLiteral("%1"), f.path(QStringLiteral("a.txt"))));
        // Only malformed cases open a local text first, so that closing the text and clearing the
        // hints can be seen afterwards.
        if (c.malformed)
            openWithHints(f);
        f.openShared();
        if (!c.malformed) {
            EXPECT_TRUE(f.messages.shown.empty());
            EXPECT_EQ(f.shown(), c.shown);
        } else {
            ASSERT_EQ(f.messages.shown.size(), 1u);
            // The message uses \r as its line break and names the configuration file by its full
            // path.
            EXPECT_EQ(f.messages.shown[0].text, QStringLiteral("\r配置文件内容错误！\r\r请用记事本编辑 ") + f.ini()
                                                    + QStringLiteral("\r\r确保文件中第二行内容以 “Path= ”　开头。"));
            expectClosed(f);
        }
    }
}

TEST(RemoteFailures, EndWithNoTextOpenAndTheHintsOff)
{
    struct Case {
        const char *name;
        QString ini = {};   // the configuration's lines ("%1" stands for the folder); none: no file
        QString message;   // "%1" stands for the folder
    };
    // Shared by the first two cases: a missing file and a file with no second line give the same
    // message.
    const QString missingConfig = QStringLiteral("\r%1/远程内容.ini 文件失踪。\r\r请注意检查发生问题的原因，阅读帮助文件。　　　");
    // The path field ends at the first comma, so Path=%1/a,b.txt looks for %1/a even though
    // a,b.txt exists, and the message names only the part before the comma.
    const std::vector<Case> cases = {
        {.name = "no configuration", .message = missingConfig},
        {.name = "one line: the second field cannot be read", .ini = crlf({QStringLiteral("只有一行")}),
         .message = missingConfig},
        {.name = "the shared text is missing",
         .ini = crlf({QStringLiteral("配置"), QStringLiteral("Path=%1/共享/不在.txt")}),
         .message = QStringLiteral("\r打开文件失败！\r\r请检查 %1/共享/不在.txt 文件是否存在。　　　\r\r"
                                   "请确保你这台机器能无需密码正常访问局域网中的这个文件。")},
        {.name = "a comma ends the field", .ini = crlf({QStringLiteral("配置"), QStringLiteral("Path=%1/a,b.txt")}),
         .message = QStringLiteral("\r打开文件失败！\r\r请检查 %1/a 文件是否存在。　　　\r\r"
                                   "请确保你这台机器能无需密码正常访问局域网中的这个文件。")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TutorFixture f;
        // Written in every case, so the comma case fails because the field is cut, not because its
        // file is missing.
        writeText(f.path(QStringLiteral("a,b.txt")), crlf({QStringLiteral("逗号")}));
        openWithHints(f);
        // An empty ini leaves the configuration unwritten, which is how the no-configuration case
        // is set up.
        if (!c.ini.isEmpty())
            writeText(f.ini(), QString(c.ini).replace(QStringLiteral("%1"), f.dir.path()));
        f.openShared();
        ASSERT_EQ(f.messages.shown.size(), 1u);
        EXPECT_EQ(f.messages.shown[0].text, QString(c.message).replace(QStringLiteral("%1"), f.dir.path()));
        expectClosed(f);
    }
}

TEST_F(Remote, ASharedTextWritesNoProgress)
{
    writeText(practice(QStringLiteral("local.txt")), crlf({QStringLiteral("本地"), QStringLiteral("二")}));
    open(practice(QStringLiteral("local.txt")));
    writeText(path(QStringLiteral("s.txt")), crlf({QStringLiteral("共享"), QStringLiteral("第二")}));
    configure(*this, QStringLiteral("Path=") + path(QStringLiteral("s.txt")));
    openShared();
    // Answering the first line and pressing Enter moves to the second. After F12 the first line is
    // shown again, and the local text's saved progress still reads 1.
    tutor().inputChanged(QStringLiteral("共享"));
    press(Key::Enter);
    EXPECT_EQ(shown(), QStringLiteral("第二"));
    press(Key::F12);
    EXPECT_EQ(shown(), QStringLiteral("共享"));
    EXPECT_EQ(savedProgress(QStringLiteral("local")), 1) << "the local text's progress file is left alone";
}

TEST_F(Remote, ASharedTextLostInTheMiddleStopsTheClockWithThePractice)
{
    writeText(path(QStringLiteral("s.txt")), crlf({QStringLiteral("共享"), QStringLiteral("第二")}));
    configure(*this, QStringLiteral("Path=") + path(QStringLiteral("s.txt")));
    openShared();
    type(QStringLiteral("共"));
    ASSERT_TRUE(tutor().model().clockRunning);
#ifdef Q_OS_WIN
    // The skip comes after the typing, so on Windows the opening and the running clock are still
    // checked.
    GTEST_SKIP() << "Windows removes no file that is open: a text cannot vanish from under the reader here";
#endif
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("s.txt"))));   // the teacher's machine goes away
    press(Key::PageDown);
    press(Key::PageDown);   // the text wraps and cannot be opened again
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("\r打开文件失败！")));
    EXPECT_FALSE(tutor().model().inputBox.enabled);
    // The failed reopen closes the text like any other open failure, and the clock has to stop
    // with it.
    EXPECT_FALSE(tutor().model().clockRunning) << "no time runs on with no text open";
}

} // namespace
} // namespace orvane::test
