// Bad input of every kind that a school room can produce, each run end to end through the tutor:
// what the learner is told, the state left behind, and that no file of the program folder changes unless
// the program is meant to write it.
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QFileInfo>
#include <QStringDecoder>
#include <csignal>
#include <filesystem>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/sources/shared_text_config.h"
#include "engine/sources/shared_text_settings.h"
#include "tests/common/dictionary_fixture.h"
#include "tests/common/learner_record_v1.h"
#include "tests/common/messages.h"
#include "tests/common/tutor_fixture.h"
#include "tests/hardening/hang_guard.h"

namespace orvane::test {
namespace {

// Exactly 24 characters, punctuation included (four clauses of six). It is the longest line the
// rows practise without being asked to convert, and the first line a conversion of kLong produces.
const QString kLine24 = QStringLiteral("床前明月光，疑是地上霜。举头望明月，低头思故乡。");
const QString kLong = kLine24 + QStringLiteral("多");   // one character too many: asks for the conversion
// A NUL character, used to build file names and paths with a NUL in the middle. The rows expect
// such a name to fail as a whole, not to be cut at the NUL.
const QChar kNul(0);

// Makes `dirs` read-only while `f` runs. Root, whom permissions do not stop, runs `f` as the unprivileged
// user nobody instead; folders in `ownedByNobody` stay writable for it.
void withoutWriteAccess(const QStringList &dirs, const std::function<void()> &f, const QStringList &ownedByNobody = {})
{
    // Root drops to this uid so that permission bits, which root ignores, apply to the code under
    // test.
    constexpr uid_t nobody = 65534;
    for (const QString &d : dirs) {
        // 0555 keeps read and search rights and removes every write bit. A failing ASSERT returns
        // from this function before `f` runs and before any folder is changed further.
        ASSERT_EQ(::chmod(QFile::encodeName(d).constData(), 0555), 0);
    }
    // Taken once, before any seteuid. The destructor of Restore relies on it, because after the
    // switch geteuid would no longer say root.
    const bool root = ::geteuid() == 0;
    for (const QString &d : ownedByNobody) {
        if (root) {
            // Only root may give a folder to another owner. Folders handed to nobody here stay
            // writable after the switch, which the read-only rows use for 练习进度 so that progress
            // can still be saved.
            ASSERT_EQ(::chown(QFile::encodeName(d).constData(), nobody, nobody), 0);
        }
    }
    // Runs on every way out of this function, including a failing ASSERT. It puts back the
    // effective uid first, because the folders belong to root and nobody may not chmod them back.
    struct Restore {
        // A reference to the caller's list. That list lives until this function returns, which is
        // when Restore is destroyed.
        const QStringList &dirs;
        bool root;
        ~Restore()
        {
            if (root) {
                // EXPECT, not ASSERT: a destructor cannot return early, and the chmod below must
                // still run.
                EXPECT_EQ(::seteuid(0), 0);
            }
            // 0755 makes the folders writable again, so the fixture can delete its temporary tree.
            // The result is not checked.
            for (const QString &d : dirs)
                ::chmod(QFile::encodeName(d).constData(), 0755);
        }
    } restore{dirs, root};
    if (root) {
        // Done after Restore exists, so that a failing switch still restores the permissions.
        ASSERT_EQ(::seteuid(nobody), 0);
    }
    // For a non-root user the chmod alone withholds writing. For root, the seteuid does it as
    // well.
    f();
}


void makeFifo(const QString &path)
{
    // A named pipe. Opening it for reading blocks until some process opens it for writing, which
    // is why the rows that use one hold a HangGuard.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
}

// Short names for the GB18030 codec, the encoding of the texts and configuration files in these
// rows.
QByteArray gb(const QString &text) { return toGb18030(text); }
QString fromGb(const QByteArray &bytes) { return fromGb18030(bytes); }

// --- the program's messages, word for word ---

QString configMissing(const TutorFixture &f)
{
    // Each expected message is built from the fixture's own paths, so that run() can compare the
    // whole text word for word. Every message opens with \r and uses \r between its parts.
    return QStringLiteral("\r") + f.ini() + QStringLiteral(" 文件失踪。\r\r请注意检查发生问题的原因，阅读帮助文件。　　　");
}
QString contentError(const TutorFixture &f)
{
    // The text of the configuration error, with the ini path in the middle. A binary configuration
    // that has line ends but no proper path line expects this message.
    return QStringLiteral("\r配置文件内容错误！\r\r请用记事本编辑 ") + f.ini()
           + QStringLiteral("\r\r确保文件中第二行内容以 “Path= ”　开头。");
}
QString progressUnusable(const QString &progressFile)
{
    // Names the progress file that could not be used. Practice still goes on; the progress rows
    // and folder rows expect this message for each unwritable place.
    return QStringLiteral("\r无法读写练习进度文件 ") + progressFile
           + QStringLiteral(" 。　　　\r\r可以照常练习，但这次的进度不会被保存。");
}
QString cannotCreate(const QString &output)
{
    // Names the file a conversion could not create, including any NUL inside the name as given.
    return QStringLiteral("\r无法创建文件 ") + output + QStringLiteral(" 。　　　\r\r请检查文件夹是否存在、能否写入。");
}
QString dictionaryUnusable(const TutorFixture &f)
{
    // Shown at most once, at the first hint, whatever is wrong with CiKu.db. The Dictionary test
    // checks this after F1, F2, F4 and typing.
    return QStringLiteral("\r编码字典 ") + f.path(QStringLiteral("CiKu.db"))
           + QStringLiteral(" 无法使用。　　　\r\r拆字示范只显示汉字本身，编码提示和编码查询暂时不能用。");
}
// Shown each time the chosen target of a conversion is the text itself, however it is spelled.
const QString kAlreadyOpen = QStringLiteral("\r文件已经打开，请用新的文件名保存。");

// The question asked for a line longer than 24 characters, with its preview.
QString question(const QString &field)
{
    QString a, b, c;
    // A field of at most 30 characters previews only its first 24 and leaves the other two parts
    // empty. For example, kLong (25 characters) previews as kLine24 followed by empty parts.
    if (field.size() <= 30) {
        a = field.left(24);
    } else {
        // A longer field previews 22, then 27, then 24 characters: 73 in all. A field of 76
        // characters, as in the hundred-megabyte test, therefore loses its last three.
        a = field.left(22);
        b = field.mid(22, 27);
        c = field.mid(49, 24);
    }
    // `b` and `c` stay empty for short fields, so the \r pairs around them still appear in the
    // text.
    return QStringLiteral("\r你所打开的练习文件格式非 Orvane 软件专用格式。　　　\r\r\r内容预览：") + a + QStringLiteral("\r\r")
           + b + QStringLiteral("\r\r") + c + QStringLiteral("……\r\r\r\r要进行格式转换吗？");
}

// --- states after a row ---

void expectPractising(TutorFixture &f, const QString &line)
{
    // Practice goes on: the input box takes keys and the line is the one expected.
    EXPECT_TRUE(f.tutor().model().inputBox.enabled);
    EXPECT_EQ(f.shown(), line);
}
void expectNothingOpen(TutorFixture &f)
{
    // Nothing open means an empty text path and no open reader, as well as a disabled input box.
    EXPECT_FALSE(f.tutor().model().inputBox.enabled);
    EXPECT_TRUE(f.tutor().exercise().textPath().isEmpty());
    EXPECT_FALSE(f.tutor().exercise().textReader().isOpen());
}
void expectClosed(TutorFixture &f)
{
    expectNothingOpen(f);
    // Closed additionally hides the practice line and puts back the caption that lists the text
    // type.
    EXPECT_FALSE(f.tutor().model().practiceLine.visible);
    EXPECT_EQ(f.tutor().model().textName.caption, QStringLiteral("练习文件类型: *.txt"));
}

// One row: the bad input set up in a fresh program folder, the learner's action, the exact messages shown
// and the state left. Files listed in `writes` end with that content; every other file stays as it was and
// no other file appears.
struct Row {
    // Shown through SCOPED_TRACE, so that a failure names the row it belongs to.
    const char *name = "";
    // Runs before the file snapshot. Files it creates are part of the baseline, not writes of the
    // code under test.
    std::function<void(TutorFixture &)> setup = nullptr;
    // Called without a null check, so every row must give one.
    std::function<void(TutorFixture &)> act = nullptr;
    std::function<QStringList(TutorFixture &)> messages = nullptr;   // null: no message at all
    // Checks made after the messages are compared. They may still drive the tutor, for example a
    // further PageDown.
    std::function<void(TutorFixture &)> after = nullptr;
    // Keys are paths relative to the program folder, such as 练习进度/t.SAV. Each value is the exact
    // content that file must have after the act.
    std::map<QString, QByteArray> writes = {};
};

void run(const std::vector<Row> &rows)
{
    // A fresh TutorFixture for each row, so that no file, message or tutor state carries over from
    // one row to the next.
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        TutorFixture f;
        if (r.setup)
            r.setup(f);
        // A fatal failure in setup leaves the fixture in an unknown state. The whole table stops
        // here instead of testing on top of it.
        if (::testing::Test::HasFatalFailure())
            return;
        // Snapshot after setup: only what `act` and `after` change is held against the row.
        const Files before = f.files();
        r.act(f);
        // A row with no messages function expects an empty list. Any message box at all then fails
        // it.
        EXPECT_EQ(f.shownMessages(), r.messages ? r.messages(f) : QStringList());
        if (r.after)
            r.after(f);
        // Starts from the snapshot, so that every unlisted file must keep its bytes exactly.
        // Listed files are overridden with their expected content.
        Files expected = before;
        for (const auto &[file, bytes] : r.writes)
            expected[file] = bytes;
        const Files now = f.files();
        // First pass: each expected file must still exist and hold exactly the expected bytes.
        for (const auto &[file, bytes] : expected) {
            const auto found = now.find(file);
            if (found == now.end())
                ADD_FAILURE() << "missing afterwards: " << file.toStdString();
            else
                EXPECT_EQ(found->second, bytes) << "content of " << file.toStdString();
        }
        // Second pass: any file absent from the snapshot and from `writes` counts as having
        // appeared.
        for (const auto &[file, bytes] : now)
            EXPECT_TRUE(expected.count(file)) << "appeared: " << file.toStdString();
    }
}

// Lines 第1行 to 第<count>行 joined with CRLF. Line n shows its own number, so a row can read off
// where practice resumed. For example, numbered(20) and a stored 5 show 第5行.
QString numbered(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("第%1行").arg(i);
    return crlf(lines);
}

// A binary file: a header line holding NUL bytes, then 200 bytes of noise without line ends, quotes or commas.
QByteArray binaryNoise()
{
    // A fixed seed makes every call return the same bytes. Rows rely on that when they compare a
    // preview built from a second call.
    QByteArray noise;
    quint32 x = 12345;
    while (noise.size() < 200) {
        // A linear congruential step in 32-bit unsigned arithmetic. The wrap-around on overflow is
        // defined behaviour.
        x = x * 1103515245u + 12345u;
        // Bits 16 to 23 of the state become the next byte.
        const char b = char((x >> 16) & 0xFF);
        // Line ends, quotes, commas and spaces are dropped so the noise reads as one plain field.
        // The loop stops at exactly 200 bytes, so the result is always 202 bytes long.
        if (b != '\r' && b != '\n' && b != ',' && b != '"' && b != ' ')
            noise.append(b);
    }
    return noise + "ZZ";   // ends in plain letters: no half-read character is left at the line end
}
// The explicit length of 16 keeps the NUL bytes, which a plain C string would stop at.
const QByteArray kBinaryHeader("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0", 16);

// --- local texts ---

TEST(BadInputs, LocalTexts)
{
    const QByteArray invalid("\xB0\xA1\xFF\x81\x30\x80\xB0\xA1\r\n", 10);   // 啊, broken bytes, 啊
    const std::vector<Row> rows = {
        {.name = "a binary file named .txt",
         .setup = [](TutorFixture &f) { writeBytes(f.practice("bin.txt"), kBinaryHeader + "\n" + binaryNoise() + "\r\n"); },
         .act = [](TutorFixture &f) {
             // The only answer queued: Cancel to the conversion question that the long noise line
             // raises.
             f.messages.answers = {MsgResult::Cancel};
             f.open(f.practice("bin.txt"));
             EXPECT_EQ(f.shown(), fromGb(kBinaryHeader)) << "read as GB18030 text, NUL bytes included";
             f.press(Key::PageDown);   // the noise is one long line: the conversion is offered, Cancel
         },
         .messages = [](TutorFixture &) { return QStringList{question(fromGb(binaryNoise()))}; },
         .after = [](TutorFixture &f) {
             // After Cancel the noise line is practised unconverted, cut to its first 24
             // characters.
             expectPractising(f, fromGb(binaryNoise()).left(24));
             f.press(Key::PageDown);
             EXPECT_EQ(f.shown(), fromGb(kBinaryHeader)) << "then the text starts again";
         },
         .writes = {{"练习进度/bin.SAV", le32(1)}}},
        {.name = "invalid GB18030 bytes",
         .setup = [&](TutorFixture &f) { writeBytes(f.practice("bad.txt"), invalid); },
         .act = [](TutorFixture &f) { f.open(f.practice("bad.txt")); },
         .after = [](TutorFixture &f) {
             // The broken bytes sit between two good characters. The line must keep both ends and
             // show the damage in the middle.
             EXPECT_TRUE(f.shown().startsWith(QStringLiteral("啊")) && f.shown().endsWith(QStringLiteral("啊")));
             EXPECT_TRUE(f.shown().contains(QChar(QChar::ReplacementCharacter))) << "broken bytes show as U+FFFD";
             // Even a damaged line is shown at no more than 24 characters.
             EXPECT_LE(f.shown().size(), 24);
         },
         .writes = {{"练习进度/bad.SAV", le32(1)}}},
        {.name = "NUL bytes are characters of the line like any other",
         .setup = [](TutorFixture &f) { writeBytes(f.practice("nul.txt"), QByteArray("\xD2\xBB\0\xB6\xFE\r\n\xC8\xFD\r\n", 10)); },
         .act = [](TutorFixture &f) {
             f.open(f.practice("nul.txt"));
             // The NUL stays in the shown line instead of ending it.
             EXPECT_EQ(f.shown(), QStringLiteral("一") + kNul + QStringLiteral("二"));
             f.type(QStringLiteral("一"));
             f.type(QStringLiteral("x"));
             f.type(QStringLiteral("二"));
             f.press(Key::Enter);
         },
         .after = [](TutorFixture &f) { expectPractising(f, QStringLiteral("三")); },
         .writes = {{"练习进度/nul.SAV", le32(2)}}},
        {.name = "an empty file",
         .setup = [](TutorFixture &f) { writeBytes(f.practice("empty.txt"), QByteArray()); },
         .act = [](TutorFixture &f) {
             // A text with no content still opens and is practised as an empty line.
             f.open(f.practice("empty.txt"));
             // The row expects 2 in the progress file afterwards, as for a text with content.
             f.press(Key::Enter);
             f.press(Key::PageDown);
         },
         .after = [](TutorFixture &f) { expectPractising(f, QString()); },
         .writes = {{"练习进度/empty.SAV", le32(2)}}},
        {.name = "only a byte-order mark",
         .setup = [](TutorFixture &f) { writeBytes(f.practice("bom.txt"), "\xEF\xBB\xBF"); },
         .act = [](TutorFixture &f) { f.open(f.practice("bom.txt")); },
         .after = [](TutorFixture &f) { expectPractising(f, QString()); },
         .writes = {{"练习进度/bom.SAV", le32(1)}}},
        {.name = "no final line end",
         .setup = [](TutorFixture &f) { writeText(f.practice("end.txt"), QStringLiteral("一\r\n二")); },
         .act = [](TutorFixture &f) {
             // The last line has no CRLF but is still a line of its own.
             f.open(f.practice("end.txt"));
             f.type(QStringLiteral("一"));
             f.press(Key::Enter);
             EXPECT_EQ(f.shown(), QStringLiteral("二"));
             f.type(QStringLiteral("二"));
             f.press(Key::Enter);
         },
         .after = [](TutorFixture &f) { expectPractising(f, QStringLiteral("一")); },
         .writes = {{"练习进度/end.SAV", le32(3)}}},
        {.name = "an unclosed double quote runs to the end of the text",
         .setup = [](TutorFixture &f) { writeText(f.practice("quote.txt"), QStringLiteral("\"一\r\n二\r\n")); },
         .act = [](TutorFixture &f) {
             f.open(f.practice("quote.txt"));
             EXPECT_EQ(f.shown(), QStringLiteral("一二")) << "one field, its line ends left out";
             // With a single field, PageDown stays on the same line.
             f.press(Key::PageDown);
         },
         .after = [](TutorFixture &f) { expectPractising(f, QStringLiteral("一二")); },
         .writes = {{"练习进度/quote.SAV", le32(1)}}},
        {.name = "a folder named .txt",
         .setup = [](TutorFixture &f) { QDir().mkpath(f.practice("dir.txt")); },
         .act = [](TutorFixture &f) { f.open(f.practice("dir.txt")); },
         .messages = [](TutorFixture &f) { return QStringList{openFailed(f.practice("dir.txt"))}; },
         .after = expectClosed},
        {.name = "a FIFO named .txt",
         .setup = [](TutorFixture &f) { makeFifo(f.practice("pipe.txt")); },
         .act = [](TutorFixture &f) {
             // Opening a FIFO must fail rather than block. The guard keeps a hang from stalling
             // the whole test run.
             HangGuard guard(20);
             f.open(f.practice("pipe.txt"));
         },
         .messages = [](TutorFixture &f) { return QStringList{openFailed(f.practice("pipe.txt"))}; },
         .after = expectClosed},
        {.name = "a name holding a NUL opens nothing, not the file named before it",
         .setup = [](TutorFixture &f) { writeText(f.practice("a.txt"), crlf({QStringLiteral("一")})); },
         .act = [](TutorFixture &f) { f.open(f.practice("a.txt") + kNul + QStringLiteral(".txt")); },
         .messages = [](TutorFixture &f) { return QStringList{openFailed(f.practice("a.txt") + kNul + QStringLiteral(".txt"))}; },
         .after = expectClosed},
    };
    // Each row runs in a fresh fixture. A fatal failure in a setup stops the remaining rows.
    run(rows);
}

// --- progress files ---

TEST(BadInputs, ProgressFiles)
{
    // Each row opens a text of 20 lines, then types the line shown and finishes it with Enter.
    auto practiseOneLine = [](TutorFixture &f) {
        // Used only by the FIFO row. The table rows below spell out the same steps, so that they
        // can also check the first line shown.
        f.open(f.practice("t.txt"));
        f.type(f.shown());
        f.press(Key::Enter);
    };
    // `stored` is the exact byte content of the progress file before opening. `after` is its
    // content once one line is finished.
    struct Case { const char *name; QByteArray stored; const char *firstShown; QByteArray after; };
    // Worked through the cases: 2 bytes 03 00 read as 3, so 第3行 is shown and 4 is written back.
    // Values below 1, or past the 20 lines of the text, start again at 第1行 and store 2.
    const std::vector<Case> cases = {
        {.name = "0 bytes", .stored = QByteArray(), .firstShown = "第1行", .after = le32(2)},
        {.name = "2 bytes: the low half", .stored = QByteArray("\x03\x00", 2), .firstShown = "第3行", .after = le32(4)},
        {.name = "4 bytes", .stored = le32(5), .firstShown = "第5行", .after = le32(6)},
        {.name = "8 bytes: the last four are kept", .stored = le32(2) + "tail", .firstShown = "第2行", .after = le32(3) + "tail"},
        {.name = "negative", .stored = le32(-3), .firstShown = "第1行", .after = le32(2)},
        {.name = "beyond the line count", .stored = le32(50), .firstShown = "第1行", .after = le32(2)},
        {.name = "the largest number", .stored = le32(2147483647), .firstShown = "第1行", .after = le32(2)},
    };
    // The cases become rows, so every case gets the same file snapshot and message checks.
    std::vector<Row> rows;
    for (const Case &c : cases)
        rows.push_back(Row{.name = c.name,
                           .setup = [c](TutorFixture &f) {
                               writeText(f.practice("t.txt"), numbered(20));
                               // Written as raw bytes, so that sizes other than four reach the
                               // code under test.
                               writeBytes(f.progress("t"), c.stored);
                           },
                           .act = [c](TutorFixture &f) {
                               f.open(f.practice("t.txt"));
                               // The first line shown proves which saved number was used.
                               EXPECT_EQ(f.shown(), QString::fromUtf8(c.firstShown));
                               f.type(f.shown());
                               f.press(Key::Enter);
                           },
                           .writes = {{"练习进度/t.SAV", c.after}}});
    // A FIFO in place of the progress file must neither block nor be replaced by a regular file.
    rows.push_back(Row{.name = "a FIFO as progress file",
                       .setup = [](TutorFixture &f) {
                           writeText(f.practice("t.txt"), numbered(20));
                           makeFifo(f.progress("t"));
                       },
                       .act = [&](TutorFixture &f) {
                           // Opening the FIFO progress file must not block. The guard stops a
                           // hang.
                           HangGuard guard(20);
                           practiseOneLine(f);
                       },
                       .messages = [](TutorFixture &f) { return QStringList{progressUnusable(f.progress("t"))}; },
                       .after = [](TutorFixture &f) {
                           expectPractising(f, QStringLiteral("第2行"));
                           // After the failure the exercise stops trying to save progress for this
                           // text.
                           EXPECT_FALSE(f.tutor().exercise().remembersProgress());
                       }});
    run(rows);
}

// --- the learner's record (history.db in the account's data folder) ---

QString recordUnusable(const QString &why)
{
    // Every record failure shares this frame. `why` names the file and the reason, and the closing
    // part says practice is not recorded this time.
    return QStringLiteral("\r错字本无法使用！\r\r") + why + QStringLiteral("\r\r可以照常练习，但这次的练习不会记入错字本。　　　");
}

// A process of its own that holds the record's write lock until it is stopped.
class RecordLocker {
public:
    // A second process is used so that the lock belongs to another connection, as it would for
    // another program.
    explicit RecordLocker(const QString &file)
    {
        // BEGIN EXCLUSIVE takes the database's write lock and holds it. The script prints "locked"
        // only after the lock is taken, then blocks reading stdin, which never ends before the
        // kill.
        process_.start(QStringLiteral("python3"),
                       {QStringLiteral("-c"),
                        QStringLiteral("import sqlite3, sys\n"
                                       "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                       "c.execute('BEGIN EXCLUSIVE')\n"
                                       "print('locked', flush=True)\n"
                                       "sys.stdin.read()\n"),
                        file});
        // Waits up to 10 seconds for the script to report the lock, so that the rows start only
        // once it is held.
        EXPECT_TRUE(process_.waitForReadyRead(10000));
        EXPECT_EQ(process_.readAll().trimmed(), QByteArray("locked"));
    }
    ~RecordLocker()
    {
        // Ending the process releases its lock. The next row then starts unlocked.
        process_.kill();
        process_.waitForFinished(5000);
    }

private:
    QProcess process_;
};

TEST(BadInputs, LearnersRecord)
{
    // Each row types a line of a text with one mistake and finishes it: practice goes on as without a record,
    // and the progress file is written as always.
    auto practise = [](TutorFixture &f) {
        // The text has 5 numbered lines.
        f.open(f.practice("t.txt"));
        f.type(QStringLiteral("第x行"));
        f.press(Key::Enter);
        f.type(QStringLiteral("儿"));
        f.press(Key::PageDown);
    };
    // The state every row of this test ends in, with or without a usable record.
    auto practised = [](TutorFixture &f) {
        expectPractising(f, QStringLiteral("第3行"));
        EXPECT_TRUE(f.tutor().exercise().remembersProgress());
    };
    // A mistake recorded on line 1, the record spoiled, then line 1 finished and a mistake on line 2.
    auto practiseThenSpoil = [](TutorFixture &f, const std::function<void()> &spoil) {
        // The record must be open and hold one entry before `spoil` runs, so that a later failure
        // is the spoil's doing.
        f.open(f.practice("t.txt"));
        f.type(QStringLiteral("儿"));
        ASSERT_TRUE(f.tutor().record().isOpen());
        // The book is read as of the fixture clock's fixed time.
        ASSERT_EQ(f.tutor().record().book(f.clock.currentDateTime()).size(), 1u);
        spoil();
        f.type(QStringLiteral("1行"));
        f.press(Key::Enter);
        f.type(QStringLiteral("儿"));
        f.press(Key::PageDown);
        // The record is closed once the loss is found, so later keys do not touch the file again.
        EXPECT_FALSE(f.tutor().record().isOpen());
    };
    auto practisedOnLine3 = [](TutorFixture &f) { expectPractising(f, QStringLiteral("第3行")); };
    auto recordGone = [](TutorFixture &f) {
        // The reason used by all three spoil rows: the same message whether the file was deleted,
        // replaced or overwritten.
        return f.recordFile() + QStringLiteral(" 在练习中被删除或被别的文件替换了。");
    };
    auto validRecord = [](const QString &file, int version) {
        {
            // In its own block, so that LearnerRecord has closed the file before a second
            // connection edits it.
            LearnerRecord r(file);
            ASSERT_TRUE(r.open());
        }
        // A record made by this build has the current schema version. Only other versions need
        // their user_version rewritten.
        if (version != LearnerRecord::kSchemaVersion) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("spoiler"));
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
            db.close();
        }
        // Called after `db` has gone out of scope, so that no handle to the "spoiler" connection
        // is still in use.
        QSqlDatabase::removeDatabase(QStringLiteral("spoiler"));
    };
    // The record file is left exactly as it was.
    auto unchanged = [](std::function<void(TutorFixture &)> spoil) {
        // Runs the given action, reads the record, calls f.tutor() again and expects the record
        // bytes to stay as they were after the action.
        return [spoil](TutorFixture &f) {
            spoil(f);
            const QByteArray before = readBytes(f.recordFile());
            f.tutor();
            EXPECT_EQ(readBytes(f.recordFile()), before);
        };
    };
    const std::map<QString, QByteArray> progress = {{"练习进度/t.SAV", le32(2)}};
    auto withText = [](TutorFixture &f) { writeText(f.practice("t.txt"), numbered(5)); };
    std::vector<Row> rows = {
        {.name = "missing: created, with its folder",
         .setup = [&](TutorFixture &f) {
             withText(f);
             // Neither folder exists yet. The record is expected at 新/文件夹/history.db, made
             // together with its folders.
             f.dataFolder = f.dataDir.path() + QStringLiteral("/新/文件夹");
         },
         .act = practise,
         .after = [&](TutorFixture &f) {
             practised(f);
             const std::vector<WeakCharacter> book = f.tutor().record().book(f.clock.currentDateTime());
             ASSERT_EQ(book.size(), 1u) << "儿 for 第; the digit missed is no Wubi character";
             EXPECT_TRUE(QFile::exists(f.dataFolder + QStringLiteral("/history.db")));
         },
         .writes = progress},
        {.name = "a folder",
         .setup = [&](TutorFixture &f) {
             withText(f);
             // A folder sits where the record file should be.
             QDir().mkpath(f.recordFile());
         },
         .act = practise,
         .messages = [](TutorFixture &f) {
             return QStringList{recordUnusable(f.recordFile() + QStringLiteral(" 是一个文件夹，不是练习记录文件。"))};
         },
         .after = practised,
         .writes = progress},
        {.name = "garbage",
         .setup = [&](TutorFixture &f) {
             withText(f);
             // 30 copies of the 202-byte noise, 6060 bytes of non-database content.
             writeBytes(f.recordFile(), binaryNoise().repeated(30));
         },
         .act = unchanged(practise),
         .messages = [](TutorFixture &f) {
             return QStringList{recordUnusable(f.recordFile() + QStringLiteral(" 不是 Orvane 的练习记录文件，或者已经损坏。"))};
         },
         .after = practised,
         .writes = progress},
        {.name = "another program's database",
         .setup = [&](TutorFixture &f) {
             withText(f);
             {
                 // A valid SQLite file with a table of its own, but not the record's layout.
                 QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
                 db.setDatabaseName(f.recordFile());
                 ASSERT_TRUE(db.open());
                 QSqlQuery(db).exec(QStringLiteral("CREATE TABLE notes(body TEXT)"));
                 db.close();
             }
             // The connection is removed only after its handle has left the block.
             QSqlDatabase::removeDatabase(QStringLiteral("other"));
         },
         .act = unchanged(practise),
         .messages = [](TutorFixture &f) {
             return QStringList{recordUnusable(f.recordFile() + QStringLiteral(" 不是 Orvane 的练习记录文件，或者已经损坏。"))};
         },
         .after = practised,
         .writes = progress},
        {.name = "from a newer version",
         .setup = [&](TutorFixture &f) {
             withText(f);
             // One version above what this build writes.
             validRecord(f.recordFile(), LearnerRecord::kSchemaVersion + 1);
         },
         .act = unchanged(practise),
         .messages = [](TutorFixture &f) {
             return QStringList{recordUnusable(f.recordFile() + QStringLiteral(" 由更新版本的 Orvane 写成，这个版本不能读写它。"))};
         },
         .after = practised,
         .writes = progress},
        {.name = "not writable for the learner",
         .setup = [&](TutorFixture &f) {
             withText(f);
             validRecord(f.recordFile(), LearnerRecord::kSchemaVersion);
             // The file is readable but not writable. For root, the switch to nobody below makes
             // this bit take effect.
             ASSERT_EQ(::chmod(QFile::encodeName(f.recordFile()).constData(), 0444), 0);
         },
         .act = [&](TutorFixture &f) {
             // No folder is made read-only. The call only matters for root, which runs as nobody,
             // with 练习进度 handed to nobody so that progress can still be saved.
             withoutWriteAccess({}, [&] { practise(f); }, {f.path(QStringLiteral("练习进度"))});
         },
         .messages = [](TutorFixture &f) { return QStringList{recordUnusable(QStringLiteral("无法读写 ") + f.recordFile() + QStringLiteral(" 。"))}; },
         .after = practised,
         .writes = progress},
        // A record of version 1 that cannot be brought up to this version is left exactly as it was.
        {.name = "version 1, not writable for the learner",
         .setup = [&](TutorFixture &f) {
             withText(f);
             // A version-1 record that this build would bring up to its own version if it could
             // write to it.
             ASSERT_TRUE(writeVersion1Record(f.recordFile()));
             ASSERT_EQ(::chmod(QFile::encodeName(f.recordFile()).constData(), 0444), 0);
         },
         .act = [&](TutorFixture &f) {
             // The bytes before practice, to prove that the failed upgrade left no trace.
             const QByteArray before = readBytes(f.recordFile());
             withoutWriteAccess({}, [&] { practise(f); }, {f.path(QStringLiteral("练习进度"))});
             EXPECT_EQ(readBytes(f.recordFile()), before);
         },
         .messages = [](TutorFixture &f) { return QStringList{recordUnusable(QStringLiteral("无法读写 ") + f.recordFile() + QStringLiteral(" 。"))}; },
         .after = practised,
         .writes = progress},
        {.name = "version 1 with a time that cannot be read",
         .setup = [&](TutorFixture &f) {
             withText(f);
             // The extra SQL puts a value that is not a time into one entry's last_wrong field.
             ASSERT_TRUE(writeVersion1Record(f.recordFile(), "UPDATE book SET last_wrong = 'today' WHERE character = '家'"));
         },
         .act = [&](TutorFixture &f) {
             const QByteArray before = readBytes(f.recordFile());
             practise(f);
             EXPECT_EQ(readBytes(f.recordFile()), before);
         },
         .messages = [](TutorFixture &f) {
             return QStringList{recordUnusable(f.recordFile() + QStringLiteral(" 不是 Orvane 的练习记录文件，或者已经损坏。"))};
         },
         .after = practised,
         .writes = progress},
        {.name = "locked by another process beyond the timeout",
         .setup = [&](TutorFixture &f) {
             withText(f);
             validRecord(f.recordFile(), LearnerRecord::kSchemaVersion);
         },
         .act = [&](TutorFixture &f) {
             // The lock is held for the whole of `practise` and released when the locker is
             // destroyed at the end of `act`.
             RecordLocker locker(f.recordFile());
             practise(f);
         },
         .messages = [](TutorFixture &f) {
             return QStringList{recordUnusable(f.recordFile() + QStringLiteral(" 正被另一个程序占用。"))};
         },
         .after = practised,
         .writes = progress},
        {.name = "locked while practising: said once, and practice goes on",
         .setup = withText,
         .act = [&](TutorFixture &f) {
             // The tutor is created, and with it the record opened, before the lock is taken. The
             // failure therefore happens during practice, not at start-up.
             f.tutor();
             RecordLocker locker(f.recordFile());
             practise(f);
             // A keystroke after the failure. The messages check confirms it brings no second
             // message.
             f.type(QStringLiteral("第3行"));
         },
         .messages = [](TutorFixture &f) {
             return QStringList{recordUnusable(f.recordFile() + QStringLiteral(" 正被另一个程序占用。"))};
         },
         .after = [](TutorFixture &f) {
             EXPECT_FALSE(f.tutor().record().isOpen()) << "closed at the first failure: no keystroke waits for the lock again";
         },
         .writes = progress},
        // Deleted, moved away or overwritten while practising: noticed at the next write, said once, and
        // nothing more goes into a file that is no longer the learner's record.
        {.name = "deleted while practising",
         .setup = withText,
         .act = [&](TutorFixture &f) {
             practiseThenSpoil(f, [&] {
                 // Removes history.db together with any companion files that share its name, so
                 // that nothing of the record is left.
                 for (const QString &file : QDir(f.dataFolder).entryList({QStringLiteral("history.db*")}, QDir::Files))
                     ASSERT_TRUE(QFile::remove(f.dataFolder + QLatin1Char('/') + file));
             });
             EXPECT_FALSE(QFileInfo::exists(f.recordFile())) << "not made again as if it were kept";
         },
         .messages = [&](TutorFixture &f) { return QStringList{recordUnusable(recordGone(f))}; },
         .after = practisedOnLine3,
         .writes = progress},
        {.name = "replaced by another file while practising",
         .setup = withText,
         .act = [&](TutorFixture &f) {
             // A valid record of another name, renamed over the learner's record during practice.
             const QString other = f.dataDir.path() + QStringLiteral("/other.db");
             validRecord(other, LearnerRecord::kSchemaVersion);
             const QByteArray before = readBytes(other);
             practiseThenSpoil(f, [&] {
                 // rename replaces the target in one step, so the open record's file is unlinked,
                 // not written.
                 ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(f.recordFile()).constData()), 0);
             });
             // The file that now holds the name keeps its own bytes. Nothing of the learner's
             // practice went into it.
             EXPECT_EQ(readBytes(f.recordFile()), before);
         },
         .messages = [&](TutorFixture &f) { return QStringList{recordUnusable(recordGone(f))}; },
         .after = practisedOnLine3,
         .writes = progress},
        {.name = "overwritten in place while practising",
         .setup = withText,
         .act = [&](TutorFixture &f) {
             // The same 6060 bytes of noise as in the garbage row, written over the file in place.
             const QByteArray noise = binaryNoise().repeated(30);
             practiseThenSpoil(f, [&] { writeBytes(f.recordFile(), noise); });
             EXPECT_EQ(readBytes(f.recordFile()), noise) << "nothing of the record copied into it at closing";
             // No -wal file is left beside the overwritten file after the record is closed.
             EXPECT_FALSE(QFileInfo::exists(f.recordFile() + QStringLiteral("-wal")));
         },
         .messages = [&](TutorFixture &f) { return QStringList{recordUnusable(recordGone(f))}; },
         .after = [&](TutorFixture &f) {
             practisedOnLine3(f);
             f.restart();   // the next start says what it found, and goes on without it
             EXPECT_FALSE(f.tutor().record().isOpen());
         },
         .writes = progress},
    };
    run(rows);
}

// --- read-only and missing folders ---

// A program folder the learner may not write (installed for the whole room): progress and converted copies go
// to the account's data folder, silently, and are found there first next time.
TEST(BadInputs, ReadOnlyProgramFolderForThePupil)
{
    const QString text = crlf({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
    // A path in the account's data folder, not the program folder.
    auto own = [](TutorFixture &f, const char *file) { return f.dataDir.path() + QLatin1Char('/') + QString::fromUtf8(file); };
    auto openAndFinishALine = [](TutorFixture &f) {
        f.open(f.practice("a.txt"));
        f.type(f.shown());
        f.press(Key::Enter);
    };
    auto readOnlyRoom = [](TutorFixture &f, const std::function<void()> &act) {
        // The program folder and both of its subfolders become read-only. The data folder is not
        // in the list.
        withoutWriteAccess({f.dir.path(), f.path("练习文件"), f.path("练习进度")}, act);
    };
    const std::vector<Row> rows = {
        {.name = "progress kept in the data folder and read from there next time",
         .setup = [&](TutorFixture &f) { writeText(f.practice("a.txt"), text); },
         .act = [&](TutorFixture &f) {
             readOnlyRoom(f, [&] {
                 openAndFinishALine(f);
                 // A new tutor over the same folders. The saved line must come from the data
                 // folder.
                 f.restart();
                 f.open(f.practice("a.txt"));
             });
         },
         .after = [&](TutorFixture &f) {
             expectPractising(f, QStringLiteral("二"));
             EXPECT_TRUE(f.tutor().exercise().remembersProgress());
             // No `writes` in this row, so the program folder must be unchanged and this file is
             // checked directly.
             EXPECT_EQ(readBytes(own(f, "练习进度/a.SAV")), le32(2));
         }},
        {.name = "a text practised before the folder was locked goes on from its line",
         .setup = [&](TutorFixture &f) {
             writeText(f.practice("a.txt"), text);
             // Saved in the program folder before it was made read-only.
             writeBytes(f.progress("a"), le32(2));
         },
         .act = [&](TutorFixture &f) { readOnlyRoom(f, [&] { openAndFinishALine(f); }); },
         .after = [&](TutorFixture &f) {
             expectPractising(f, QStringLiteral("三"));
             EXPECT_EQ(readBytes(own(f, "练习进度/a.SAV")), le32(3));
         }},
        {.name = "a writable program folder keeps its progress as always, even with a data folder",
         .setup = [&](TutorFixture &f) { writeText(f.practice("a.txt"), text); },
         .act = openAndFinishALine,
         .after = [&](TutorFixture &f) { EXPECT_FALSE(QFileInfo::exists(own(f, "练习进度"))); },
         .writes = {{"练习进度/a.SAV", le32(2)}}},
        {.name = "neither place can be written: said as before",
         .setup = [&](TutorFixture &f) { writeText(f.practice("a.txt"), text); },
         .act = [&](TutorFixture &f) {
             // The data folder is also read-only, so both the record and the progress fail. The
             // record message comes first.
             withoutWriteAccess({f.dir.path(), f.path("练习文件"), f.path("练习进度"), f.dataDir.path()},
                                [&] { openAndFinishALine(f); });
         },
         .messages = [&](TutorFixture &f) {
             return QStringList{recordUnusable(QStringLiteral("无法读写 ") + own(f, "history.db") + QStringLiteral(" 。")),
                                progressUnusable(own(f, "练习进度/a.SAV"))};
         },
         .after = [](TutorFixture &f) { expectPractising(f, QStringLiteral("二")); }},
        {.name = "a converted copy goes to the data folder",
         .setup = [](TutorFixture &f) { writeText(f.path("elsewhere/long.txt"), crlf({kLong, QStringLiteral("下一行")})); },
         .act = [&](TutorFixture &f) { readOnlyRoom(f, [&] { f.open(f.path("elsewhere/long.txt")); }); },
         .messages = [&](TutorFixture &f) { return QStringList{question(kLong), converted(own(f, "练习文件/long.txt"))}; },
         .after = [&](TutorFixture &f) {
             expectPractising(f, kLine24);
             // The copy lives in the data folder under the same relative name 练习文件/long.txt.
             EXPECT_EQ(f.tutor().exercise().textPath(), own(f, "练习文件/long.txt"));
             EXPECT_EQ(readBytes(own(f, "练习进度/long.SAV")), le32(1));
         }},
    };
    run(rows);
}

TEST(BadInputs, Folders)
{
    const QString text = crlf({QStringLiteral("一"), QStringLiteral("二")});
    auto openAndFinishALine = [](TutorFixture &f) {
        f.open(f.practice("a.txt"));
        f.type(QStringLiteral("一"));
        f.press(Key::Enter);
    };
    auto practisedWithoutProgress = [](TutorFixture &f) {
        expectPractising(f, QStringLiteral("二"));
        EXPECT_FALSE(f.tutor().exercise().remembersProgress());
    };
    const std::vector<Row> rows = {
        {.name = "a read-only program folder without a progress folder, and no data folder",
         .setup = [&](TutorFixture &f) {
             writeText(f.practice("a.txt"), text);
             // Without 练习进度, and with the program folder read-only, the folder cannot be made
             // again.
             QDir(f.path("练习进度")).removeRecursively();
             // An empty data folder means no fallback location, so the failure is reported.
             f.dataFolder.clear();
         },
         .act = [&](TutorFixture &f) {
             // Only the program folder and 练习文件 are locked. 练习进度 is already gone.
             withoutWriteAccess({f.dir.path(), f.path("练习文件")}, [&] { openAndFinishALine(f); });
         },
         .messages = [](TutorFixture &f) { return QStringList{progressUnusable(f.progress("a"))}; },
         .after = practisedWithoutProgress},
        {.name = "a read-only progress folder, and no data folder",
         .setup = [&](TutorFixture &f) {
             writeText(f.practice("a.txt"), text);
             f.dataFolder.clear();
         },
         .act = [&](TutorFixture &f) { withoutWriteAccess({f.path("练习进度")}, [&] { openAndFinishALine(f); }); },
         .messages = [](TutorFixture &f) { return QStringList{progressUnusable(f.progress("a"))}; },
         .after = practisedWithoutProgress},
        {.name = "a read-only progress file in a read-only program folder, and no data folder: left as it was",
         .setup = [&](TutorFixture &f) {
             writeText(f.practice("a.txt"), text);
             // An existing progress file of 1, which must keep its bytes even though it cannot be
             // updated.
             writeBytes(f.progress("a"), le32(1));
             f.dataFolder.clear();
         },
         .act = [&](TutorFixture &f) {
             withoutWriteAccess({f.dir.path(), f.path("练习文件"), f.path("练习进度")}, [&] { openAndFinishALine(f); });
         },
         .messages = [](TutorFixture &f) { return QStringList{progressUnusable(f.progress("a"))}; },
         .after = practisedWithoutProgress},
        {.name = "a missing progress folder is made again",
         .setup = [&](TutorFixture &f) {
             writeText(f.practice("a.txt"), text);
             // The program folder is writable here, so 练习进度 is recreated and the progress file is
             // written in it.
             QDir(f.path("练习进度")).removeRecursively();
         },
         .act = openAndFinishALine,
         .after = [](TutorFixture &f) { expectPractising(f, QStringLiteral("二")); },
         .writes = {{"练习进度/a.SAV", le32(2)}}},
        {.name = "start-up and hints in a read-only program folder",
         .setup = [&](TutorFixture &f) {
             // A one-entry dictionary mapping 中 to khk.
             writeTable(f.path("CiKu.db"), {{QStringLiteral("中"), QStringLiteral("khk")}});
             writeText(f.practice("a.txt"), crlf({QStringLiteral("中")}));
             QDir().mkpath(f.path("拆字图"));
             // Only the GIF signature: the row checks which path is set as the picture, not its
             // image.
             writeBytes(f.path("拆字图/中.gif"), "GIF89a");
         },
         .act = [&](TutorFixture &f) {
             // The dictionary and picture folders are read-only. For root, 练习进度 is handed to
             // nobody so that progress still saves.
             withoutWriteAccess({f.dir.path(), f.path("练习文件"), f.path("拆字图")}, [&] {
                 f.open(f.practice("a.txt"));
                 f.press(Key::F1);
                 f.press(Key::F3);
             }, {f.path("练习进度")});
         },
         .after = [](TutorFixture &f) {
             // K is the first key of 中's code khk, shown in upper case.
             EXPECT_EQ(f.tutor().model().characterCode[0].caption, QStringLiteral("K")) << "the dictionary opens read only";
             EXPECT_EQ(f.tutor().model().characterPicture.picture, f.path("拆字图/中.gif"));
         },
         .writes = {{"练习进度/a.SAV", le32(1)}}},
        {.name = "converting into a read-only 练习文件, and no data folder",
         .setup = [](TutorFixture &f) {
             // A 25-character first line that needs converting, in a folder outside 练习文件.
             writeText(f.path("elsewhere/long.txt"), crlf({kLong, QStringLiteral("下一行")}));
             f.dataFolder.clear();
         },
         .act = [](TutorFixture &f) {
             // For root, 练习进度 is handed to nobody, so only the copy fails and progress is still
             // saved.
             withoutWriteAccess({f.path("练习文件")}, [&] { f.open(f.path("elsewhere/long.txt")); },
                                {f.path("练习进度")});
         },
         .messages = [](TutorFixture &f) { return QStringList{question(kLong), cannotCreate(f.practice("long.txt"))}; },
         .after = [](TutorFixture &f) {
             // With no copy made, the source is practised unconverted, its first line cut to 24
             // characters.
             expectPractising(f, kLine24);
             EXPECT_EQ(f.tutor().exercise().textPath(), f.path("elsewhere/long.txt"));
             f.press(Key::PageDown);
             // After the first long line, the source's own second line follows.
             EXPECT_EQ(f.shown(), QStringLiteral("下一行")) << "the text goes on as it is";
         },
         .writes = {{"练习进度/long.SAV", le32(1)}}},
    };
    run(rows);
}

// --- the code dictionary: nothing at start-up, one message at the first hint, the character as fallback ---

TEST(BadInputs, Dictionary)
{
    // A dictionary of 3000 rows, U+4E00 to U+59B7, all mapped to abcd, then cut to `keep` bytes.
    // The file is a valid database up to the cut and broken after it.
    auto corrupt = [](TutorFixture &f, qint64 keep) {
        Rows many;
        for (int i = 0; i < 3000; ++i)
            many.push_back({QString(QChar(0x4E00 + i)), QStringLiteral("abcd")});
        writeTable(f.path("CiKu.db"), many);
        QFile db(f.path("CiKu.db"));
        // 4096 keeps only the first page; 3 × 4096 + 100 = 12388 cuts inside the fourth.
        ASSERT_TRUE(db.resize(keep));
    };
    struct Case { const char *name; std::function<void(TutorFixture &)> spoil; };
    // Each way the dictionary can be unusable must behave alike: silence at start-up, then one
    // message.
    const std::vector<Case> cases = {
        {.name = "missing", .spoil = [](TutorFixture &) {}},
        {.name = "empty", .spoil = [](TutorFixture &f) { writeBytes(f.path("CiKu.db"), QByteArray()); }},
        {.name = "garbage", .spoil = [](TutorFixture &f) { writeBytes(f.path("CiKu.db"), QByteArray(5000, '\xA5')); }},
        {.name = "a folder", .spoil = [](TutorFixture &f) { QDir().mkpath(f.path("CiKu.db")); }},
        {.name = "without table ppl", .spoil = [](TutorFixture &f) { writeTable(f.path("CiKu.db"), {}, false); }},
        {.name = "cut after its first page", .spoil = [&](TutorFixture &f) { corrupt(f, 4096); }},
        {.name = "cut in the middle", .spoil = [&](TutorFixture &f) { corrupt(f, 3 * 4096 + 100); }},
    };
    std::vector<Row> rows;
    for (const Case &c : cases)
        rows.push_back(Row{.name = c.name,
                           .setup = [c](TutorFixture &f) {
                               c.spoil(f);
                               // A one-line text whose characters give the hints something to
                               // show.
                               writeText(f.practice("h.txt"), crlf({QStringLiteral("中国人")}));
                           },
                           .act = [](TutorFixture &f) {
                               // Creates the tutor, which is start-up. No message may come from
                               // it.
                               f.tutor();   // start-up
                               f.open(f.practice("h.txt"));
                               EXPECT_TRUE(f.messages.shown.empty()) << "nothing is said before a hint";
                               // The first hint reaches for the dictionary, and the single message
                               // comes here.
                               f.press(Key::F1);
                               const MainWindowModel &m = f.tutor().model();
                               EXPECT_TRUE(m.largeCharacter.visible);
                               EXPECT_EQ(m.largeCharacter.caption, QStringLiteral("中"));
                               // Without a decomposition picture, the character picture falls back
                               // to the word panel's picture.
                               EXPECT_EQ(m.characterPicture.picture, m.wordPanel.picture) << "the white picture";
                               // More hint keys and typing. The messages check proves that none of
                               // them repeats the message.
                               f.press(Key::F1);
                               f.press(Key::F2);
                               f.press(Key::F4);
                               // Typing the first character correctly moves the large character on
                               // to 国.
                               f.type(QStringLiteral("中"));
                           },
                           .messages = [](TutorFixture &f) { return QStringList{dictionaryUnusable(f)}; },
                           .after = [](TutorFixture &f) {
                               EXPECT_EQ(f.tutor().model().largeCharacter.caption, QStringLiteral("国"));
                               EXPECT_TRUE(f.tutor().model().inputBox.enabled);
                           },
                           .writes = {{"练习进度/h.SAV", le32(1)}}});
    run(rows);
}

// --- the shared text: its configuration and its path ---

TEST(BadInputs, SharedText)
{
    auto configure = [](TutorFixture &f, const QString &pathLine) {
        // A two-line configuration: a title line, then the path line under test.
        writeText(f.ini(), crlf({QStringLiteral("Orvane　远程练习内容配置"), pathLine}));
    };
    auto openShared = [](TutorFixture &f) { f.openShared(); };
    // Used where the configuration or the text it names could block on open: FIFOs and endless
    // devices.
    auto openSharedGuarded = [](TutorFixture &f) {
        HangGuard guard(20);
        f.openShared();
    };
    // A configuration that cannot be read as two lines is reported as missing.
    auto missing = [](TutorFixture &f) { return QStringList{configMissing(f)}; };
    QByteArray allBytes;
    // Every byte value 0 to 255. Among them are CR and LF, so the file has a second line, and that
    // line does not begin with Path=.
    for (int b = 0; b < 256; ++b)
        allBytes.append(char(b));
    // 1,048,576 characters, far beyond the 4096 that one path line may hold.
    const QString longPath(1 << 20, QLatin1Char('a'));
    const std::vector<Row> rows = {
        {.name = "a binary configuration",
         .setup = [&](TutorFixture &f) { writeBytes(f.ini(), allBytes); },
         .act = openShared,
         .messages = [](TutorFixture &f) { return QStringList{contentError(f)}; },
         .after = expectClosed},
        {.name = "a binary configuration without line ends",
         .setup = [](TutorFixture &f) { writeBytes(f.ini(), QByteArray(4096, '\xFF')); },
         .act = openShared, .messages = missing, .after = expectClosed},
        {.name = "a single line",
         .setup = [](TutorFixture &f) { writeText(f.ini(), QStringLiteral("Path=") + f.path("s.txt")); },
         .act = openShared, .messages = missing, .after = expectClosed},
        {.name = "one line of 1 MB",
         .setup = [&](TutorFixture &f) { writeText(f.ini(), longPath + QStringLiteral("\r\n")); },
         .act = openShared, .messages = missing, .after = expectClosed},
        {.name = "a path line of 1 MB: its first 4091 characters are tried",
         .setup = [&](TutorFixture &f) { configure(f, QStringLiteral("Path=") + longPath); },
         .act = openShared,
         .messages = [&](TutorFixture &) { return QStringList{sharedOpenFailed(longPath.left(4091))}; },
         .after = expectClosed},
        {.name = "the configuration is a folder",
         .setup = [](TutorFixture &f) { QDir().mkpath(f.ini()); },
         .act = openShared, .messages = missing, .after = expectClosed},
        {.name = "the configuration is a FIFO",
         .setup = [](TutorFixture &f) { makeFifo(f.ini()); },
         .act = openSharedGuarded, .messages = missing, .after = expectClosed},
        {.name = "a folder that does not exist",
         .setup = [&](TutorFixture &f) { configure(f, QStringLiteral("Path=") + f.path("no/such/folder/s.txt")); },
         .act = openShared,
         .messages = [](TutorFixture &f) { return QStringList{sharedOpenFailed(f.path("no/such/folder/s.txt"))}; },
         .after = expectClosed},
        {.name = "a folder",
         .setup = [&](TutorFixture &f) { configure(f, QStringLiteral("Path=") + f.path("练习文件")); },
         .act = openShared,
         .messages = [](TutorFixture &f) { return QStringList{sharedOpenFailed(f.path("练习文件"))}; },
         .after = expectClosed},
        {.name = "a FIFO that nobody writes",
         .setup = [&](TutorFixture &f) {
             makeFifo(f.path("pipe.txt"));
             configure(f, QStringLiteral("Path=") + f.path("pipe.txt"));
         },
         .act = openSharedGuarded,
         .messages = [](TutorFixture &f) { return QStringList{sharedOpenFailed(f.path("pipe.txt"))}; },
         .after = expectClosed},
        {.name = "a device without end",
         .setup = [&](TutorFixture &f) { configure(f, QStringLiteral("Path=/dev/zero")); },
         .act = openSharedGuarded,
         .messages = [](TutorFixture &) { return QStringList{sharedOpenFailed(QStringLiteral("/dev/zero"))}; },
         .after = expectClosed},
        {.name = "an unreadable file",
         .setup = [&](TutorFixture &f) {
             writeText(f.path("secret.txt"), crlf({QStringLiteral("共享")}));
             // Readable only by its owner. Under root, withoutWriteAccess runs the open as nobody,
             // who is not the owner.
             QFile::setPermissions(f.path("secret.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
             configure(f, QStringLiteral("Path=") + f.path("secret.txt"));
         },
         .act = [](TutorFixture &f) { withoutWriteAccess({}, [&] { f.openShared(); }); },
         .messages = [](TutorFixture &f) { return QStringList{sharedOpenFailed(f.path("secret.txt"))}; },
         .after = expectClosed},
        {.name = "a path holding a NUL opens nothing, not the file named before it",
         .setup = [&](TutorFixture &f) {
             writeText(f.path("s.txt"), crlf({QStringLiteral("共享")}));
             // The path holds a NUL after an existing file's name. The message quotes the path
             // whole, NUL included.
             configure(f, QStringLiteral("Path=") + f.path("s.txt") + kNul + QStringLiteral("x"));
         },
         .act = openShared,
         .messages = [](TutorFixture &f) { return QStringList{sharedOpenFailed(f.path("s.txt") + kNul + QStringLiteral("x"))}; },
         .after = expectClosed},
    };
    run(rows);
}

// --- the settings window reads the same configuration on its own ---

TEST(BadInputs, SettingsWindowLoading)
{
    // The default configuration in GB18030 bytes, as the settings window writes it when it
    // replaces an unreadable file.
    const QByteArray defaults = gb(crlf({QStringLiteral("Orvane　远程练习内容配置"), QStringLiteral("Path="), QString(),
                                         QStringLiteral("说明：指定局域网中学生机访问统一的远程练习内容。"),
                                         QStringLiteral("例如：") + examplePath(),
                                         QStringLiteral("注意：每台机器都需要配置。可以复制设置好的配置文件到学生机上。"),
                                         QString()}));
    // The settings window's loading, and the path it shows afterwards.
    auto loadShowing = [](const QString &expected) {
        // The settings window is made on its own over the program folder, sharing only the
        // fixture's message boxes.
        return [expected](TutorFixture &f) {
            // A FIFO configuration must not block the loading.
            HangGuard guard(20);
            SharedTextSettings settings(f.dir.path(), f.messages);
            settings.load();
            EXPECT_EQ(settings.model().sharedPath, expected);
        };
    };
    const QString longPath(1 << 20, QLatin1Char('a'));
    // %1 is filled with the ini path.
    const QString unwritable = QStringLiteral("\r无法写入配置文件 %1。\r\r请确认安装目录可以写入，或把设置好的配置文件复制到这里。");
    auto cannotWrite = [&](TutorFixture &f) { return QStringList{unwritable.arg(f.ini())}; };
    const std::vector<Row> rows = {
        {.name = "a FIFO is replaced by the default configuration",
         .setup = [](TutorFixture &f) { makeFifo(f.ini()); },
         .act = loadShowing(QString()),
         .writes = {{"远程内容.ini", defaults}}},
        {.name = "a binary file without line ends is replaced",
         .setup = [](TutorFixture &f) { writeBytes(f.ini(), QByteArray(4096, '\xFF')); },
         .act = loadShowing(QString()),
         .writes = {{"远程内容.ini", defaults}}},
        {.name = "a binary file of two lines is kept",
         .setup = [](TutorFixture &f) { writeBytes(f.ini(), QByteArray("\x81\x30\r\n\x00\x01\r\n", 8)); },
         .act = loadShowing(QString())},
        {.name = "a path line of 1 MB shows its first 4091 characters",
         .setup = [&](TutorFixture &f) { writeText(f.ini(), crlf({QStringLiteral("x"), QStringLiteral("Path=") + longPath})); },
         .act = loadShowing(longPath.left(4091))},
        {.name = "a folder cannot be replaced",
         .setup = [](TutorFixture &f) { QDir().mkpath(f.ini()); },
         .act = loadShowing(QString()),
         .messages = cannotWrite},
        {.name = "a one-line configuration in a read-only program folder stays as it was",
         .setup = [](TutorFixture &f) { writeText(f.ini(), QStringLiteral("Path=/srv/a.txt")); },
         .act = [&](TutorFixture &f) { withoutWriteAccess({f.dir.path()}, [&] { loadShowing(QString())(f); }); },
         .messages = cannotWrite},
    };
    run(rows);
}

// --- a conversion never writes over the text it reads, and its copy always gets a .txt name ---

TEST(BadInputs, Conversion)
{
    // The source: a 25-character line followed by 下一行.
    const QByteArray source = gb(crlf({kLong, QStringLiteral("下一行")}));
    // The conversion keeps 24 characters on the first line and carries the 25th, 多, to the start
    // of the next line, ahead of 下一行.
    const QByteArray convertedBytes = gb(crlf({kLine24, QStringLiteral("多下一行")}));
    auto inPractice = [&](TutorFixture &f) { writeBytes(f.practice("long.txt"), source); };
    // The conversion question, followed by `times` refusals to write over the text itself.
    auto refused = [](int times) {
        return [times](TutorFixture &) {
            QStringList texts{question(kLong)};
            for (int i = 0; i < times; ++i)
                texts << kAlreadyOpen;
            return texts;
        };
    };
    // Practised from the text's own first line, under the name it was opened by (empty: 练习文件/long.txt).
    auto practisedAsItIs = [](const QString &openedAs) {
        return [openedAs](TutorFixture &f) {
            expectPractising(f, kLine24);
            EXPECT_EQ(f.tutor().exercise().textPath(), openedAs.isEmpty() ? f.practice("long.txt") : f.path(openedAs));
        };
    };
    // Opens `spelling` of the text, agrees to convert, and answers the save dialog with `saves`.
    auto convert = [](const QString &spelling, const QStringList &saves) {
        return [spelling, saves](TutorFixture &f) {
            // OK to the conversion question.
            f.messages.answers = {MsgResult::Ok};
            for (const QString &s : saves)
                f.dialogs.saves.push_back(f.path(s));
            // An absolute spelling is used as it is; any other is taken under the program folder.
            f.open(spelling.startsWith(QLatin1Char('/')) ? spelling : f.path(spelling));
        };
    };
    const std::vector<Row> rows = {
        {.name = "onto itself through a symbolic link",
         .setup = [&](TutorFixture &f) {
             inPractice(f);
             QDir().mkpath(f.path("links"));
             // links/long.txt points to 练习文件/long.txt, which is where the copy would go: the same
             // file.
             std::filesystem::create_symlink(f.practice("long.txt").toStdString(), f.path("links/long.txt").toStdString());
         },
         .act = convert("links/long.txt", {}),
         .messages = refused(1),
         .after = practisedAsItIs("links/long.txt"),
         .writes = {{"练习进度/long.SAV", le32(1)}}},
        {.name = "onto itself through a hard link",
         .setup = [&](TutorFixture &f) {
             QDir().mkpath(f.path("elsewhere"));
             writeBytes(f.path("elsewhere/long.txt"), source);
             // Two names for one file: the copy's target in 练习文件 is the source itself.
             ASSERT_EQ(::link(QFile::encodeName(f.path("elsewhere/long.txt")).constData(),
                              QFile::encodeName(f.practice("long.txt")).constData()), 0);
         },
         .act = convert("elsewhere/long.txt", {}),
         .messages = refused(1),
         .after = practisedAsItIs("elsewhere/long.txt"),
         .writes = {{"练习进度/long.SAV", le32(1)}}},
        {.name = "onto itself through a path with ..",
         .setup = inPractice,
         .act = convert("练习文件/../练习文件/long.txt", {}),
         .messages = refused(1),
         .after = practisedAsItIs("练习文件/../练习文件/long.txt"),
         .writes = {{"练习进度/long.SAV", le32(1)}}},
        {.name = "onto itself through a relative path",
         .setup = inPractice,
         .act = [](TutorFixture &f) {
             const QString before = QDir::currentPath();
             // The current directory is switched so that the relative spelling reaches the program
             // folder's text. It is put back right after.
             QDir::setCurrent(f.dir.path());
             f.messages.answers = {MsgResult::Ok};
             f.open(QStringLiteral("练习文件/long.txt"));
             QDir::setCurrent(before);
         },
         .messages = refused(1),
         .after = [](TutorFixture &f) { EXPECT_EQ(f.tutor().exercise().textPath(), QStringLiteral("练习文件/long.txt")); },
         .writes = {{"练习进度/long.SAV", le32(1)}}},
        {.name = "the save dialog names the text again by another spelling, then another file",
         .setup = [&](TutorFixture &f) {
             inPractice(f);
             QDir().mkpath(f.path("links"));
             // The first save answer, links/x.txt, is another spelling of the text itself.
             std::filesystem::create_symlink(f.practice("long.txt").toStdString(), f.path("links/x.txt").toStdString());
         },
         .act = convert("练习文件/long.txt", {"links/x.txt", "练习文件/other.txt"}),
         .messages = [](TutorFixture &f) {
             // One refusal for the default target, one for links/x.txt, then the copy is written
             // as other.txt.
             return QStringList{question(kLong), kAlreadyOpen, kAlreadyOpen, converted(f.practice("other.txt"))};
         },
         .after = [](TutorFixture &f) { EXPECT_EQ(f.tutor().exercise().textPath(), f.practice("other.txt")); },
         .writes = {{"练习文件/other.txt", convertedBytes}, {"练习进度/long.SAV", le32(1)}, {"练习进度/other.SAV", le32(1)}}},
        {.name = "the save dialog answered without .txt",
         .setup = inPractice,
         .act = convert("练习文件/long.txt", {"练习文件/copy"}),
         .messages = [](TutorFixture &f) { return QStringList{question(kLong), kAlreadyOpen, converted(f.practice("copy.txt"))}; },
         .after = [](TutorFixture &f) {
             expectPractising(f, kLine24);
             EXPECT_EQ(f.tutor().exercise().textPath(), f.practice("copy.txt"));
             EXPECT_TRUE(f.tutor().exercise().remembersProgress());
         },
         .writes = {{"练习文件/copy.txt", convertedBytes}, {"练习进度/long.SAV", le32(1)}, {"练习进度/copy.SAV", le32(1)}}},
        {.name = "the save dialog answered with another extension",
         .setup = inPractice,
         .act = convert("练习文件/long.txt", {"练习文件/copy.doc"}),
         .messages = [](TutorFixture &f) { return QStringList{question(kLong), kAlreadyOpen, converted(f.practice("copy.doc.txt"))}; },
         .after = [](TutorFixture &f) { EXPECT_EQ(f.tutor().exercise().textPath(), f.practice("copy.doc.txt")); },
         .writes = {{"练习文件/copy.doc.txt", convertedBytes}, {"练习进度/long.SAV", le32(1)}, {"练习进度/copy.doc.SAV", le32(1)}}},
        {.name = "the save dialog answered with .TXT keeps it",
         .setup = inPractice,
         .act = convert("练习文件/long.txt", {"练习文件/copy.TXT"}),
         .messages = [](TutorFixture &f) { return QStringList{question(kLong), kAlreadyOpen, converted(f.practice("copy.TXT"))}; },
         .writes = {{"练习文件/copy.TXT", convertedBytes}, {"练习进度/long.SAV", le32(1)}, {"练习进度/copy.SAV", le32(1)}}},
        {.name = "the save dialog answered with the text's own name without .txt",
         .setup = inPractice,
         .act = convert("练习文件/long.txt", {"练习文件/long"}),
         .messages = refused(2),
         .after = practisedAsItIs(QString()),
         .writes = {{"练习进度/long.SAV", le32(1)}}},
        {.name = "a shared text whose name is not .txt is copied under a .txt name",
         .setup = [&](TutorFixture &f) {
             // The shared text's name ends in .doc.
             writeBytes(f.path("share/lesson.doc"), source);
             writeText(f.ini(), crlf({QStringLiteral("x"), QStringLiteral("Path=") + f.path("share/lesson.doc")}));
         },
         .act = [](TutorFixture &f) {
             f.messages.answers = {MsgResult::Ok};
             f.openShared();
         },
         .messages = [](TutorFixture &f) { return QStringList{question(kLong), converted(f.practice("lesson.doc.txt"))}; },
         .after = [](TutorFixture &f) {
             expectPractising(f, kLine24);
             EXPECT_EQ(f.tutor().exercise().textPath(), f.practice("lesson.doc.txt"));
         },
         .writes = {{"练习文件/lesson.doc.txt", convertedBytes}, {"练习进度/lesson.doc.SAV", le32(1)}}},
        {.name = "the save dialog answer holding a NUL writes nothing",
         .setup = inPractice,
         .act = [](TutorFixture &f) {
             f.messages.answers = {MsgResult::Ok};
             // A NUL in the save answer. No file named like the part before it may appear.
             f.dialogs.saves.push_back(f.practice("other.txt") + kNul + QStringLiteral("x.txt"));
             f.open(f.practice("long.txt"));
         },
         .messages = [](TutorFixture &f) {
             return QStringList{question(kLong), kAlreadyOpen,
                                cannotCreate(f.practice("other.txt") + kNul + QStringLiteral("x.txt"))};
         },
         .after = practisedAsItIs(QString()),
         .writes = {{"练习进度/long.SAV", le32(1)}}},
    };
    run(rows);
}

// Another letter case reaches the same file only on a file system that ignores case; where none can be made
// here, the row is skipped.
TEST(BadInputs, ConversionOntoItselfThroughAnotherLetterCase)
{
    TutorFixture f;
    writeText(f.practice("long.txt"), crlf({kLong}));
    // Only a case-insensitive file system lets LONG.TXT reach long.txt.
    if (!QFileInfo::exists(f.practice("LONG.TXT")))
        GTEST_SKIP() << "no case-insensitive file system here";
    const QByteArray before = readBytes(f.practice("long.txt"));
    f.messages.answers = {MsgResult::Ok};
    f.open(f.practice("LONG.TXT"));
    // LONG.TXT is the text itself, so the default target is refused once.
    EXPECT_EQ(f.shownMessages(), (QStringList{question(kLong), kAlreadyOpen}));
    // The text keeps its bytes: nothing was written over it.
    EXPECT_EQ(readBytes(f.practice("long.txt")), before);
}

// --- a finished line is on disk before anything else happens ---

// Kills the process when a message box would appear: the program is ended while it waits for the learner.
class KillOnMessage : public MessageBoxes {
public:
    // The process dies at the first message box, so anything not yet on disk is lost.
    MsgResult show(const QString &, MsgIcon, MsgButtons) override
    {
        ::raise(SIGKILL);
        // Never reached.
        return MsgResult::Ok;
    }
};

TEST(BadInputs, AFinishedLineSurvivesTheProgramBeingKilled)
{
    struct Case { const char *name; std::function<void(Tutor &)> finish; };
    const std::vector<Case> cases = {
        {.name = "the 24th character finishes the line", .finish = [](Tutor &t) { t.inputChanged(kLine24); }},
        {.name = "Enter finishes the line",
         .finish = [](Tutor &t) {
             // A wrong 24th character leaves the line unfinished until Enter.
             t.inputChanged(kLine24.left(23) + QStringLiteral("错"));   // a wrong last character keeps the line
             t.keyPress(Key::Enter, true);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TutorFixture f;
        // The next line is too long, so the program stops at its question: killed there.
        writeText(f.practice("k.txt"), crlf({kLine24, kLong}));
        writeBytes(f.progress("k"), le32(1));
        // Flushes every stdio buffer so that the child does not write the parent's buffered output
        // a second time.
        fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            KillOnMessage killer;
            // The child's own tutor, with the killing message boxes. The fixture's other parts are
            // the child's copies.
            Tutor tutor(f.dir.path(), Platform{killer, f.dialogs, f.sounds, f.clock, f.pictures});
            // The open answer is queued for the dialog behind F10.
            f.dialogs.opens.push_back(f.practice("k.txt"));
            tutor.keyPress(Key::F10, false);
            c.finish(tutor);
            ::_exit(3);   // not killed: the line did not finish
        }
        // The parent checks the state the child left on disk.
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A normal exit means the line never finished, so the child was never killed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
        // 2 is on disk even though the process was killed, so the write came before the question.
        EXPECT_EQ(readBytes(f.progress("k")), le32(2));
        // The text itself is untouched.
        EXPECT_EQ(readBytes(f.practice("k.txt")), gb(crlf({kLine24, kLong})));
    }
}

// --- a line of 100 MB: read and converted as a stream ---

qint64 statusKb(const char *field)
{
    // The process's own status file. The fields read here are lines like VmHWM: 1234 kB.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Takes the first word after the field name: the number of kB. It returns -1 when the file or
    // the field is absent.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Sets the peak memory back to the present use; false where the system cannot.
bool resetPeakMemory()
{
    // Writing 5 to this file resets the peak resident size (VmHWM) to the present one.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

TEST(BadInputs, AHundredMegabyteLineKeepsMemoryBounded)
{
    // 4 characters of 2 bytes each.
    const QString unit = QStringLiteral("五笔练习");   // 8 bytes in GB18030
    // 104,857,600 bytes.
    constexpr qint64 kBytes = 100 << 20;
    // Every character takes 2 bytes, so the text holds 52,428,800 characters on one line.
    constexpr qint64 kChars = kBytes / 2;
    // The two answers to the conversion question: Cancel practises the text as it is, OK converts
    // it.
    struct Case { const char *name; MsgResult answer; };
    // Each answer gets a fresh fixture and its own big file.
    for (const Case &c : {Case{.name = "Cancel: practised as it is", .answer = MsgResult::Cancel},
                          Case{.name = "OK: converted", .answer = MsgResult::Ok}}) {
        SCOPED_TRACE(c.name);
        TutorFixture f;
        // Outside 练习文件, so a conversion writes a copy.
        const QString big = f.path("elsewhere/big.txt");
        {
            QDir().mkpath(f.path("elsewhere"));
            QFile out(big);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            // 32,768 characters, i.e. 65,536 bytes. 1,600 blocks give exactly kBytes.
            const QByteArray block = gb(unit.repeated(8192));   // 64 KB
            for (qint64 written = 0; written < kBytes; written += block.size())
                ASSERT_EQ(out.write(block), block.size());
        }
        // Without a reset the peak may stand above the present use. The growth then only counts
        // memory beyond that older peak.
        const bool peakReset = resetPeakMemory();
        const qint64 peakBefore = statusKb("VmHWM:");
        QElapsedTimer timer;
        timer.start();
        // The only answer queued, for the conversion question.
        f.messages.answers = {c.answer};
        f.open(big);
        const qint64 ms = timer.elapsed();
        // Growth of the peak during the open, in kB.
        const qint64 growthKb = statusKb("VmHWM:") - peakBefore;
        // Printed and recorded for both answers, whether or not the limit check below runs.
        std::cout << "[ measured ] " << c.name << ": " << ms << " ms, peak memory grew by " << growthKb << " kB"
                  << (peakReset ? "" : " (peak not resettable here: growth above an older peak)") << std::endl;
        ::testing::Test::RecordProperty(c.answer == MsgResult::Ok ? "convert_peak_growth_kb" : "cancel_peak_growth_kb",
                                        int(growthKb));
#if !defined(__SANITIZE_ADDRESS__)
        // (AddressSanitizer keeps freed blocks in quarantine, so the peak means nothing in the checked build.)
        EXPECT_LT(growthKb, 32 * 1024) << "the 100 MB line must never be held in memory";
#endif
        ASSERT_FALSE(f.messages.shown.empty());
        // The line is 76 characters or more in the preview's terms, so the question shows 22 + 27
        // + 24 = 73 characters, which appear as exactly 19 units minus the last 3.
        EXPECT_EQ(f.messages.shown[0].text, question(unit.repeated(19)));   // the preview of its first 73 characters
        // The first 24 characters, 6 units, are the line practised.
        EXPECT_EQ(f.shown(), unit.repeated(6));
        if (c.answer == MsgResult::Ok) {
            // The copy goes to 练习文件 under the source's own name.
            const QString target = f.practice("big.txt");
            EXPECT_EQ(f.tutor().exercise().textPath(), target);
            // 52,428,800 / 24 gives 2,184,533 full lines and 8 characters left over.
            const qint64 fullLines = kChars / 24, rest = kChars % 24;
            // Each full line is 48 bytes plus CRLF, 50 in all. The last line is 16 bytes plus
            // CRLF. That gives 2,184,533 × 50 + 18 = 109,226,668 bytes.
            EXPECT_EQ(QFileInfo(target).size(), fullLines * 50 + rest * 2 + 2);
        }
        // Both after Cancel and after OK, the source keeps its full 104,857,600 bytes.
        EXPECT_EQ(QFileInfo(big).size(), kBytes) << "the source is untouched";
    }
}

} // namespace
} // namespace orvane::test
