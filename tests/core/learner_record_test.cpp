// The learner's record: what typing puts into it (mistakes, right tries, stretches), the book of weak
// characters made from it, the practice text made from the book, the figures by day and the CSV.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUuid>
#include <ctime>
#include <functional>
#include <set>

#include "tests/common/dictionary_fixture.h"
#include "tests/common/learner_record_v1.h"
#include "tests/common/tutor_fixture.h"
#include "tests/common/tutor_probe.h"

namespace orvane::test {
namespace {

// A mistake as stored: the character due, what came instead, the text and its line.
struct Mistake {
    // due is the character the text expected, typed is what came instead, and text is the file
    // name of the practice text.
    QString due, typed, text;
    int line;
    bool operator==(const Mistake &) const = default;
};
// gtest uses these overloads to print values in failed comparisons; due and typed are joined by
// "<-".
void PrintTo(const Mistake &m, std::ostream *os)
{
    *os << m.due.toStdString() << "<-" << m.typed.toStdString() << " " << m.text.toStdString() << ":" << m.line;
}

// A character of the book, as counted.
struct BookRow {
    QString character;
    // wrong and right count every mistake and right try; rightInRow counts right tries since the
    // last mistake.
    int wrong, right, rightInRow;
    bool operator==(const BookRow &) const = default;
};
void PrintTo(const BookRow &r, std::ostream *os)
{
    *os << r.character.toStdString() << " wrong " << r.wrong << " right " << r.right << " in a row " << r.rightInRow;
}

// Every mistake in a record file, read through a connection of its own.
std::vector<Mistake> storedMistakes(const QString &file)
{
    // The connection is named "reader" so it is separate from the default connection. The inner
    // block makes sure db and q are destroyed before the connection is removed, as Qt requires.
    std::vector<Mistake> all;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        // Ordered by id, so the mistakes come in the order they were written.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT due, typed, text, line FROM mistakes ORDER BY id")));
        while (q.next())
            all.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt()});
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    return all;
}

// What each query returns from a record file, every value as text, through a connection of its own.
std::vector<QList<QStringList>> tablesOf(const QString &file, const QStringList &queries)
{
    // Each query gives one table of rows, and every value is turned to text so tables from
    // different schemas can be compared with ==.
    std::vector<QList<QStringList>> tables;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tables"));
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        for (const QString &query : queries) {
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(query)) << query.toStdString();
            QList<QStringList> rows;
            while (q.next()) {
                QStringList row;
                // The column count is read from the record for each row, so the same loop serves
                // queries with any number of columns.
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i).toString();
                rows << row;
            }
            tables.push_back(rows);
        }
    }
    // Called after the block closes, once no QSqlDatabase or QSqlQuery still holds the connection.
    QSqlDatabase::removeDatabase(QStringLiteral("tables"));
    return tables;
}

// The machine's time zone for a scope, as the TZ variable sets it.
class LocalZone {
public:
    // Remembers whether TZ was set and its old value, sets the new zone and calls tzset so the C
    // library reads it at once.
    explicit LocalZone(const char *zone) : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        // Restores TZ as it was: back to its old value, or unset if it had none, then reread.
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool had_;
    QByteArray old_;
};

// Writes the lines to a practice file and opens it in the fixture's tutor.
void openLines(TutorFixture &f, const QString &name, const QStringList &lines)
{
    writeText(f.practice(name), crlf(lines));
    f.open(f.practice(name));
}

// Reads the book as of the fixture clock's current time, since weights depend on how long ago each
// mistake was.
std::vector<BookRow> bookOf(TutorFixture &f)
{
    std::vector<BookRow> rows;
    for (const WeakCharacter &c : f.tutor().record().book(f.clock.currentDateTime()))
        rows.push_back({c.character, c.wrong, c.right, c.rightInRow});
    return rows;
}

class Record : public TutorTest {
protected:
    void openLines(const QString &name, const QStringList &lines) { test::openLines(*this, name, lines); }
    // TutorProbe gives the record the tutor itself writes, so tests can call its methods directly.
    LearnerRecord &record() { return TutorProbe::record(tutor()); }
    std::vector<BookRow> book() { return bookOf(*this); }
    std::vector<Mistake> mistakes() { return storedMistakes(recordFile()); }
};

// --- what typing records ---

TEST(RecordedTyping, MistakesAndRightTries)
{
    // typing acts on a fresh fixture; mistakes and book default to empty, so a case that lists
    // neither expects nothing recorded.
    struct Case {
        const char *name;
        QStringList lines;
        std::function<void(TutorFixture &)> typing;
        std::vector<Mistake> mistakes;
        std::vector<BookRow> book;
    };
    const QString t = QStringLiteral("t.txt");
    const std::vector<Case> cases = {
        {.name = "right characters only: nothing enters the book",
         .lines = {QStringLiteral("中华人民")},
         .typing = [](TutorFixture &r) { r.type(QStringLiteral("中华人民")); }},
        {.name = "one wrong character, then right ones",
         .lines = {QStringLiteral("中华人民")},
         .typing = [](TutorFixture &r) {
             // 中 is right but never entered the book, so no row is made for it; a right try counts
             // only for a character already in the book.
             r.type(QStringLiteral("中"));
             r.type(QStringLiteral("化"));
             r.type(QStringLiteral("人"));
         },
         .mistakes = {{QStringLiteral("华"), QStringLiteral("化"), QStringLiteral("t.txt"), 1}},
         .book = {{QStringLiteral("华"), 1, 0, 0}}},
        {.name = "a word wrong from its first character counts once",
         .lines = {QStringLiteral("中华人民")},
         .typing = [](TutorFixture &r) { r.type(QStringLiteral("种类人民")); },
         .mistakes = {{QStringLiteral("中"), QStringLiteral("种"), QStringLiteral("t.txt"), 1}},
         .book = {{QStringLiteral("中"), 1, 0, 0}}},
        {.name = "a word wrong at its second character: the first is a right try",
         .lines = {QStringLiteral("中华中华")},
         .typing = [](TutorFixture &r) {
             // Each type call is a separate input, so 化 is a mistake of its own.
             r.type(QStringLiteral("种"));    // 中 enters the book
             r.type(QStringLiteral("化"));
             r.backspace();
             r.backspace();
             // PageDown moves on, so the 中 typed next counts as a right try at a fresh place.
             r.press(Key::PageDown);
             // The book lists 华 before 中: two mistakes against one, so the weakest comes first.
             r.type(QStringLiteral("中国"));   // 中 right, 华 wrong
         },
         .mistakes = {{QStringLiteral("中"), QStringLiteral("种"), QStringLiteral("t.txt"), 1},
                      {QStringLiteral("华"), QStringLiteral("化"), QStringLiteral("t.txt"), 1},
                      {QStringLiteral("华"), QStringLiteral("国"), QStringLiteral("t.txt"), 1}},
         .book = {{QStringLiteral("华"), 2, 0, 0}, {QStringLiteral("中"), 1, 1, 1}}},
        {.name = "taken back and typed right: one mistake and no right try",
         .lines = {QStringLiteral("中华")},
         .typing = [](TutorFixture &r) {
             // The mistake 种 is recorded; the second wrong try 钟 at the same place is not.
             r.type(QStringLiteral("种"));
             r.backspace();
             r.type(QStringLiteral("钟"));
             r.backspace();
             // The right 中 at a place that already had a mistake is not a right try.
             r.type(QStringLiteral("中华"));
         },
         .mistakes = {{QStringLiteral("中"), QStringLiteral("种"), QStringLiteral("t.txt"), 1}},
         .book = {{QStringLiteral("中"), 1, 0, 0}}},
        {.name = "PageDown: a fresh line counts its own mistakes and right tries",
         .lines = {QStringLiteral("中华"), QStringLiteral("中国")},
         .typing = [](TutorFixture &r) {
             r.type(QStringLiteral("种"));
             r.backspace();
             // The rest of the first line is skipped, and the second line's 中 counts as a right
             // try.
             r.press(Key::PageDown);   // nothing of the skipped rest is recorded
             r.type(QStringLiteral("中"));
         },
         .mistakes = {{QStringLiteral("中"), QStringLiteral("种"), QStringLiteral("t.txt"), 1}},
         .book = {{QStringLiteral("中"), 1, 1, 1}}},
        {.name = "a place counts once: right tries at one place, taken back between, are one",
         .lines = {QStringLiteral("中华"), QStringLiteral("中国")},
         .typing = [](TutorFixture &r) {
             r.type(QStringLiteral("种"));
             r.press(Key::PageDown);
             // Three right tries at the same place, each taken back, count as one right try.
             for (int i = 0; i < 3; ++i) {
                 r.type(QStringLiteral("中"));
                 r.backspace();
             }
         },
         .mistakes = {{QStringLiteral("中"), QStringLiteral("种"), QStringLiteral("t.txt"), 1}},
         .book = {{QStringLiteral("中"), 1, 1, 1}}},
        {.name = "a place typed right first stays right, then a mistake there is not held against it",
         .lines = {QStringLiteral("中华")},
         .typing = [](TutorFixture &r) {
             // The place was typed right first, so the mistake after it is not recorded and the
             // book stays empty.
             r.type(QStringLiteral("中"));
             r.backspace();
             r.type(QStringLiteral("种"));
         }},
        {.name = "punctuation and letters count in the figures only",
         .lines = {QStringLiteral("中，a华")},
         .typing = [](TutorFixture &r) {
             // 。 for ， and b for a are wrong keystrokes. Of the four keystrokes 中, 。, b and 华, two
             // are right, yet no mistake is stored for the punctuation or the letter.
             r.type(QStringLiteral("中。b"));
             r.type(QStringLiteral("华"));
             EXPECT_EQ(r.tutor().exercise().counters().keystrokes, 4);
             EXPECT_EQ(r.tutor().exercise().counters().rightKeystrokes, 2);
         }},
        {.name = "past the end of the line nothing is due",
         .lines = {QStringLiteral("中")},
         .typing = [](TutorFixture &r) { r.type(QStringLiteral("中种种")); }},
        {.name = "blanks are not practised characters",
         .lines = {QStringLiteral("中 华")},
         .typing = [](TutorFixture &r) { r.type(QStringLiteral("中x")); }},
        {.name = "the line number of a later line",
         .lines = {QStringLiteral("一"), QStringLiteral("二")},
         .typing = [](TutorFixture &r) {
             r.type(QStringLiteral("一"));
             r.press(Key::Enter);
             r.type(QStringLiteral("儿"));
         },
         .mistakes = {{QStringLiteral("二"), QStringLiteral("儿"), QStringLiteral("t.txt"), 2}},
         .book = {{QStringLiteral("二"), 1, 0, 0}}},
    };
    // A fresh fixture and record file for each case, so nothing carries over.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TutorFixture r;
        openLines(r, t, c.lines);
        c.typing(r);
        EXPECT_EQ(storedMistakes(r.recordFile()), c.mistakes);
        EXPECT_EQ(bookOf(r), c.book);
        // Recording never shows the learner a message.
        EXPECT_TRUE(r.messages.shown.empty());
    }
}

TEST_F(Record, ACharacterLeavesTheBookAfterItsRightTriesInARow)
{
    // A one-character line, so each step types at the same character again.
    openLines(QStringLiteral("t.txt"), {QStringLiteral("中")});
    struct Step { const char *typed; std::vector<BookRow> book; };
    // With the default of three in a row: two wrongs and four rights make 2,4,2, and the next
    // right makes three in a row, so 中 leaves. The right typed while it is out is not counted, so
    // coming back gives 3 wrong and 5 right, not 6.
    const std::vector<Step> steps = {
        {"种", {{QStringLiteral("中"), 1, 0, 0}}},
        {"中", {{QStringLiteral("中"), 1, 1, 1}}},
        {"中", {{QStringLiteral("中"), 1, 2, 2}}},
        {"种", {{QStringLiteral("中"), 2, 2, 0}}},   // a mistake starts the row again
        {"中", {{QStringLiteral("中"), 2, 3, 1}}},
        {"中", {{QStringLiteral("中"), 2, 4, 2}}},
        {"中", {}},                                 // three in a row: out of the book
        {"中", {}},
        {"种", {{QStringLiteral("中"), 3, 5, 0}}},   // back in with its counts
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.typed);
        type(QString::fromUtf8(s.typed));
        // Enter finishes the line, and the text starts again at 中 for the next step.
        press(Key::Enter);   // the one-character line is done; it comes round again
        EXPECT_EQ(book(), s.book);
    }
}

TEST_F(Record, HowManyRightTriesTakeACharacterOutIsTheLearnersSetting)
{
    // The default is three right tries in a row.
    ASSERT_EQ(record().leaveAfter(), 3);
    ASSERT_TRUE(record().setLeaveAfter(1));
    openLines(QStringLiteral("t.txt"), {QStringLiteral("中")});
    // One mistake puts 中 into the book, and a single right try now takes it out.
    type(QStringLiteral("种"));
    press(Key::Enter);
    type(QStringLiteral("中"));
    EXPECT_EQ(book(), std::vector<BookRow>{});
    // Zero is refused, and the setting stays at 1.
    EXPECT_FALSE(record().setLeaveAfter(0));
    // After a restart the setting is read back from the record file.
    EXPECT_EQ(restart().record().leaveAfter(), 1) << "kept in the record";
}

TEST_F(Record, TheWeakestComeFirstAndRecentMistakesWeighMore)
{
    LearnerRecord &r = record();
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0));
    // Records each mistake with a given time, so the test sets how long ago it happened.
    auto miss = [&r](const char *c, const QDateTime &at) {
        ASSERT_TRUE(r.recordMistake(QString::fromUtf8(c), QStringLiteral("x"), QStringLiteral("t"), 1, at));
    };
    // The expected weights fit each mistake's weight halving every 14 days: 70 days is five
    // halvings, so 5 × 1/32; 14 days is one, so 3 × 1/2.
    miss("旧", now.addDays(-70));   // five mistakes ten weeks ago weigh 5/32
    miss("旧", now.addDays(-70));
    miss("旧", now.addDays(-70));
    miss("旧", now.addDays(-70));
    miss("旧", now.addDays(-70));
    miss("新", now);                // one today weighs 1
    miss("多", now.addDays(-14));   // three two weeks ago weigh 3/2
    miss("多", now.addDays(-14));
    miss("多", now.addDays(-14));
    const std::vector<WeakCharacter> weak = r.book(now);
    ASSERT_EQ(weak.size(), 3u);
    EXPECT_EQ(weak[0].character, QStringLiteral("多"));
    EXPECT_EQ(weak[1].character, QStringLiteral("新"));
    EXPECT_EQ(weak[2].character, QStringLiteral("旧"));
    EXPECT_NEAR(weak[0].weight, 1.5, 1e-9);
    EXPECT_NEAR(weak[2].weight, 5.0 / 32.0, 1e-9);
    EXPECT_EQ(weak[2].wrong, 5);
    EXPECT_EQ(weak[2].lastWrong, now.addDays(-70));

    // Taken out, it comes back with only the weight of its new mistake.
    ASSERT_TRUE(r.takeOut(QStringLiteral("多")));
    EXPECT_EQ(r.book(now).size(), 2u);
    // A mistake 28 days old weighs 1 × 1/4, which puts 多 between 新 and 旧.
    miss("多", now.addDays(-28));
    const std::vector<WeakCharacter> again = r.book(now);
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[1].character, QStringLiteral("多")) << "after 新 (1), before 旧 (5/32)";
    EXPECT_NEAR(again[1].weight, 0.25, 1e-9);
    EXPECT_EQ(again[1].wrong, 4) << "how often wrong counts every mistake";
}

TEST_F(Record, TwoWindowsOfOneLearnerWriteOneRecord)
{
    // A second LearnerRecord on the same file, as a second window would open it.
    LearnerRecord other(recordFile());
    ASSERT_TRUE(other.open());
    const QDateTime at = clock.currentDateTime();
    // The two handles write in turns, 50 times each, so every write must see the other's.
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(record().recordMistake(QStringLiteral("甲"), QStringLiteral("x"), QStringLiteral("t"), 1, at));
        ASSERT_TRUE(other.recordMistake(QStringLiteral("甲"), QStringLiteral("y"), QStringLiteral("t"), 1, at));
        // 乙 is not in the book, so its right tries add no row; the book holds 甲 only.
        ASSERT_TRUE(other.recordRight(QStringLiteral("乙")));
    }
    const std::vector<WeakCharacter> seenByOther = other.book(at);
    ASSERT_EQ(seenByOther.size(), 1u);
    EXPECT_EQ(seenByOther[0].wrong, 100);
    EXPECT_EQ(mistakes().size(), 100u);
}

// --- stretches ---

// With a code dictionary, the book takes the characters it has a code for: not 华 here, nor a full stop
// that the dictionary lists without a code.
TEST(RecordedTyping, TheBookTakesWhatTheDictionaryCodes)
{
    TutorFixture r;
    // 中 has a code; 华 is missing from the table, and 。 is listed with an empty code.
    writeTable(r.path(QStringLiteral("CiKu.db")),
               {{QStringLiteral("中"), QStringLiteral("khk")}, {QStringLiteral("。"), QString()}});
    openLines(r, QStringLiteral("t.txt"), {QStringLiteral("中华。")});
    r.type(QStringLiteral("种"));
    r.type(QStringLiteral("化"));
    // ， for 。 is a wrong keystroke, but 。 has no code, so it never enters the book.
    r.type(QStringLiteral("，"));
    EXPECT_EQ(bookOf(r), (std::vector<BookRow>{{QStringLiteral("中"), 1, 0, 0}}));
    EXPECT_EQ(r.tutor().exercise().counters().keystrokes, 3) << "all three count in the figures";
}

TEST(RecordedTyping, AStretchRunsFromItsFirstKeystrokeToItsEnd)
{
    // speed and accuracy are the captions as shown; seconds run from the first keystroke to the
    // end of the stretch.
    struct Expected { QString text; int keystrokes, right; QString speed, accuracy; double seconds; };
    struct Case { const char *name; std::function<void(TutorFixture &)> act; std::vector<Expected> stretches; };
    // Sets the fake clock, in seconds, before typing, so the stretch's start and end are exact.
    auto typeAt = [](TutorFixture &r, float second, const char *text) {
        r.clock.now = second;
        r.type(QString::fromUtf8(text));
    };
    const std::vector<Case> cases = {
        {.name = "opening another text ends it",
         .act = [&](TutorFixture &r) {
             // 儿 for 二 is wrong: 3 keystrokes, 2 right, 90 seconds. The speed caption is 3
             // keystrokes in 1.5 minutes, so "2"; the accuracy is 2/3, shown as "66%".
             typeAt(r, 36000, "一");
             typeAt(r, 36030, "儿");
             typeAt(r, 36060, "三");
             r.clock.now = 36090;
             openLines(r, QStringLiteral("b.txt"), {QStringLiteral("四")});
         },
         .stretches = {{QStringLiteral("a.txt"), 3, 2, QStringLiteral("2"), QStringLiteral("66%"), 90}}},
        {.name = "F12 ends it; the next starts at the next keystroke with its own counts",
         .act = [&](TutorFixture &r) {
             typeAt(r, 36000, "一");
             r.clock.now = 36060;
             // F12 ends the first stretch: 1 keystroke in 60 seconds gives a speed of "1".
             r.press(Key::F12);
             r.clock.now = 36600;
             // The next stretch starts here, at its first keystroke, not when F12 was pressed.
             typeAt(r, 36600, "一");
             typeAt(r, 36630, "二");
             r.clock.now = 36660;
             // Restarting ends the second stretch: 2 keystrokes over 60 seconds.
             r.restart();   // quitting
         },
         .stretches = {{QStringLiteral("a.txt"), 1, 1, QStringLiteral("1"), QStringLiteral("100%"), 60},
                       {QStringLiteral("a.txt"), 2, 2, QStringLiteral("2"), QStringLiteral("100%"), 60}}},
        {.name = "no keystroke, no stretch",
         .act = [&](TutorFixture &r) { openLines(r, QStringLiteral("b.txt"), {QStringLiteral("四")}); }},
        {.name = "a text that cannot be read any more ends it",
         .act = [&](TutorFixture &r) {
             typeAt(r, 36000, "一");
             r.clock.now = 36012;
             QFile::remove(r.practice(QStringLiteral("a.txt")));
             // a.txt is already gone, and opening gone.txt ends the stretch at 12 seconds: 1
             // keystroke in 12 seconds gives "5".
             openLines(r, QStringLiteral("gone.txt"), {});
             QFile::remove(r.practice(QStringLiteral("gone.txt")));
         },
         .stretches = {{QStringLiteral("a.txt"), 1, 1, QStringLiteral("5"), QStringLiteral("100%"), 12}}},
        {.name = "a shared text is recorded under its file name",
         .act = [&](TutorFixture &r) {
             writeText(r.path(QStringLiteral("共享/课文.txt")), crlf({QStringLiteral("五")}));
             // The ini names the shared text by its full path, but the stretch is recorded under
             // the file name alone.
             writeText(r.ini(), QStringLiteral("[远程内容]\r\nPath=") + r.path(QStringLiteral("共享/课文.txt")) + QStringLiteral("\r\n"));
             r.openShared();
             typeAt(r, 37000, "五");
             r.clock.now = 37060;
             // Opening the shared text a second time ends the stretch begun by typing 五.
             r.openShared();
         },
         .stretches = {{QStringLiteral("课文.txt"), 1, 1, QStringLiteral("1"), QStringLiteral("100%"), 60}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TutorFixture r;
        // Every case starts in a.txt with 一二三, so the stretches the cases expect are for a.txt.
        openLines(r, QStringLiteral("a.txt"), {QStringLiteral("一二三")});
        c.act(r);
        // The restart ends any stretch still going before the stretches are read back.
        r.restart();
        std::vector<Stretch> got = r.tutor().record().stretches();
        ASSERT_EQ(got.size(), c.stretches.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            const Expected &e = c.stretches[i];
            EXPECT_EQ(got[i].text, e.text);
            EXPECT_EQ(got[i].keystrokes, e.keystrokes);
            EXPECT_EQ(got[i].rightKeystrokes, e.right);
            EXPECT_EQ(got[i].speedCaption(), e.speed);
            EXPECT_EQ(got[i].accuracyCaption(), e.accuracy);
            EXPECT_DOUBLE_EQ(got[i].seconds, e.seconds);
            // Start and end are kept such that their distance equals seconds, truncated to whole
            // seconds.
            EXPECT_EQ(got[i].start.secsTo(got[i].end), qint64(e.seconds));
        }
    }
}

TEST_F(Record, TheStretchGoingOnCanBeSavedToShowItsFiguresSoFar)
{
    openLines(QStringLiteral("a.txt"), {QStringLiteral("一二三")});
    // 一 is right and 儿 is wrong, 30 seconds apart.
    type(QStringLiteral("一"));
    clock.now += 30;
    type(QStringLiteral("儿"));
    EXPECT_TRUE(record().days().empty()) << "written at the end of a line or of the stretch";
    ASSERT_EQ(record().stretches().size(), 1u);
    // The stretch is already in the record, but with no end; nothing yet computes figures for it.
    EXPECT_FALSE(record().stretches()[0].end.isValid()) << "not saved yet: as after a crash";
    EXPECT_EQ(record().stretches()[0].accuracyCaption(), QString());
    // saveStretch writes the stretch as it stands: 2 keystrokes in 30 seconds give 4 a minute, and
    // 1 of 2 right gives 50%.
    tutor().saveStretch();
    const std::vector<DayFigures> today = record().days();
    ASSERT_EQ(today.size(), 1u);
    EXPECT_EQ(today[0].keystrokes, 2);
    EXPECT_DOUBLE_EQ(today[0].speed, 4.0);
    EXPECT_DOUBLE_EQ(today[0].accuracy, 50.0);
}

TEST_F(Record, DaysSumTheirStretches)
{
    LearnerRecord &r = record();
    // startStretch gives the new row's id, and updateStretch writes the end and the counts into
    // that row.
    auto stretch = [&r](const char *text, QDate day, int hour, double seconds, int keys, int right) {
        const QDateTime start(day, QTime(hour, 0));
        const std::optional<qint64> id = r.startStretch({.text = QString::fromUtf8(text), .start = start, .end = start});
        ASSERT_TRUE(id);
        ASSERT_TRUE(r.updateStretch(*id, {.text = QString::fromUtf8(text), .start = start, .end = start.addSecs(qint64(seconds)),
                                          .seconds = seconds, .keystrokes = keys, .rightKeystrokes = right}));
    };
    const QDate d1(2026, 3, 2), d2(2026, 3, 4);
    stretch("a.txt", d1, 9, 60, 30, 30);
    stretch("b.txt", d1, 10, 120, 90, 60);
    stretch("a.txt", d2, 9, 60, 50, 45);
    // A stretch of zero seconds and keystrokes adds nothing to its day: d2 still shows 50
    // keystrokes in one minute.
    stretch("a.txt", d2, 10, 0, 0, 0);   // opened, never typed
    const std::vector<DayFigures> all = r.days();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].day, d1);
    // On d1 there are 60 + 30 right keystrokes out of 120, which gives 75%.
    EXPECT_DOUBLE_EQ(all[0].speed, 40.0);   // 120 keystrokes in three minutes
    EXPECT_DOUBLE_EQ(all[0].accuracy, 75.0);
    EXPECT_EQ(all[1].day, d2);
    EXPECT_DOUBLE_EQ(all[1].speed, 50.0);
    // Figures for a.txt alone: on d1, 30 keystrokes in 60 seconds, all right.
    const std::vector<DayFigures> a = r.days(QStringLiteral("a.txt"));
    ASSERT_EQ(a.size(), 2u);
    EXPECT_DOUBLE_EQ(a[0].speed, 30.0);
    EXPECT_DOUBLE_EQ(a[0].accuracy, 100.0);
    // Each text is listed once, in order, though a.txt has three stretches.
    EXPECT_EQ(r.texts(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    EXPECT_TRUE(r.days(QStringLiteral("c.txt")).empty());
}

TEST_F(Record, TheCsvOpensInASpreadsheet)
{
    LearnerRecord &r = record();
    // 3725 seconds after the start, which is 1:02:05 and ends at 10:07:12.
    const QDateTime start(QDate(2026, 3, 2), QTime(9, 5, 7));
    // Three names that need care in a CSV: non-ASCII letters, a comma with quotes, and a leading
    // "=".
    for (const char *name : {"第1课.txt", "a,\"b\".txt", "=1+2.txt"}) {
        const Stretch s{.text = QString::fromUtf8(name), .start = start, .end = start.addSecs(3725), .seconds = 3725,
                        .keystrokes = 100, .rightKeystrokes = 97};
        ASSERT_TRUE(r.startStretch(s));
    }
    const QString csv = path(QStringLiteral("out.csv"));
    ASSERT_TRUE(r.exportCsv(csv));
    const QByteArray bytes = readBytes(csv);
    // The file starts with the UTF-8 byte order mark, and the lines are read after it.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    // The comma name is quoted with its quotes doubled, and the "=" name gets a leading apostrophe
    // so it is not read as a formula. 100 keystrokes in about 62 minutes show as a speed of "1".
    // The CRLF after the last row leaves an empty last element.
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("文本,开始,结束,用时,击键数,正确击键数,速度（字/分）,正确率"),
                         QStringLiteral("第1课.txt,2026-03-02 09:05:07,2026-03-02 10:07:12,1:02:05,100,97,1,97%"),
                         QStringLiteral("\"a,\"\"b\"\".txt\",2026-03-02 09:05:07,2026-03-02 10:07:12,1:02:05,100,97,1,97%"),
                         QStringLiteral("'=1+2.txt,2026-03-02 09:05:07,2026-03-02 10:07:12,1:02:05,100,97,1,97%"),
                         QString()}));
    // Writing into a folder that does not exist fails and returns false.
    EXPECT_FALSE(r.exportCsv(path(QStringLiteral("no such folder/out.csv"))));
}

// --- times, ids and the log ---

// Times are kept with the offset from UTC of the learner's clock: read back as that clock showed them, and a
// stretch counts on the learner's day, whatever zone the machine reading the record is in.
TEST_F(Record, TimesKeepTheLearnersClock)
{
    LearnerRecord &r = record();
    // The offsets are fixed, so the test does not depend on the machine's zone.
    const QDateTime morningInBeijing(QDate(2026, 3, 2), QTime(7, 0), QTimeZone(8 * 3600));      // 03-01 23:00 UTC
    const QDateTime eveningInNewYork(QDate(2026, 3, 2), QTime(23, 30), QTimeZone(-5 * 3600));   // 03-03 04:30 UTC
    for (const QDateTime &start : {morningInBeijing, eveningInNewYork})
        ASSERT_TRUE(r.startStretch({.text = QStringLiteral("t.txt"), .start = start, .end = start.addSecs(60),
                                    .seconds = 60, .keystrokes = 30, .rightKeystrokes = 30}));
    const std::vector<DayFigures> days = r.days();
    // Both stretches fall on 03-02 by their own clocks, though in UTC they are on 03-01 and 03-03,
    // so there is one day with 60 keystrokes.
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].day, QDate(2026, 3, 2));
    EXPECT_EQ(days[0].keystrokes, 60);

    const QString shown = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const std::vector<Stretch> stretches = r.stretches();
    ASSERT_EQ(stretches.size(), 2u);
    EXPECT_EQ(stretches[0].start, morningInBeijing);
    // Read back with its +8 offset, so it prints as the learner saw it.
    EXPECT_EQ(stretches[0].start.toString(shown), QStringLiteral("2026-03-02 07:00:00"));
    EXPECT_EQ(stretches[1].end.toString(shown), QStringLiteral("2026-03-02 23:31:00"));

    ASSERT_TRUE(r.recordMistake(QStringLiteral("甲"), QStringLiteral("x"), QStringLiteral("t.txt"), 1, morningInBeijing));
    const QDateTime here = clock.currentDateTime();
    // A time from the fixture clock, in this machine's local time.
    ASSERT_TRUE(r.recordMistake(QStringLiteral("乙"), QStringLiteral("x"), QStringLiteral("t.txt"), 1, here));
    std::vector<WeakCharacter> book = r.book(here);
    ASSERT_EQ(book.size(), 2u);
    // Sorted by character, so 甲 and 乙 can be checked by index whatever their weights.
    std::sort(book.begin(), book.end(), [](const auto &a, const auto &b) { return a.character < b.character; });
    EXPECT_EQ(book[0].lastWrong, here);
    EXPECT_EQ(book[0].lastWrong.timeSpec(), Qt::LocalTime) << "this machine's clock: local time, as it was written";
    EXPECT_EQ(book[1].lastWrong, morningInBeijing);
    EXPECT_EQ(book[1].lastWrong.toString(shown), QStringLiteral("2026-03-02 07:00:00"));
}

// The log is copied into the file at the end of a line (a passive checkpoint), never when a keystroke's write
// fills it: no keystroke waits for the disk, and the log does not grow without end.
TEST_F(Record, TheLogIsCopiedIntoTheFileAtTheEndOfALine)
{
    openLines(QStringLiteral("t.txt"), {QStringLiteral("中华"), QStringLiteral("中华")});
    type(QStringLiteral("中"));
    LearnerRecord &r = record();
    // SQLite's write-ahead log sits next to the database with "-wal" appended to its name.
    const QString log = recordFile() + QStringLiteral("-wal");
    auto mistakes = [&](int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(r.recordMistake(QStringLiteral("甲"), QStringLiteral("x"), QStringLiteral("t.txt"), 1,
                                        clock.currentDateTime()));
    };
    // The main file's bytes before the writes, to show the writes leave it untouched.
    const QByteArray file = readBytes(recordFile());
    mistakes(1500);   // several times the 1000 pages at which SQLite would copy the log on its own
    EXPECT_EQ(readBytes(recordFile()), file) << "nothing copied while typing";
    const qint64 grown = QFileInfo(log).size();
    // More than 1000 pages of 4096 bytes: SQLite's own checkpoint did not run.
    EXPECT_GT(grown, 1000 * 4096);

    // Finishing the first line and pressing Enter is the line end that copies the log into the
    // file.
    type(QStringLiteral("华"));
    press(Key::Enter);
    const qint64 atLineEnd = QFileInfo(log).size();
    const QString alone = path(QStringLiteral("alone.db"));
    // A copy of the main file without its log must hold every mistake.
    ASSERT_TRUE(QFile::copy(recordFile(), alone));
    EXPECT_EQ(storedMistakes(alone).size(), 1500u) << "the file without its log holds them all";

    mistakes(500);
    // The log stays the same size: the 500 new writes reuse the log from its start instead of
    // growing it.
    EXPECT_EQ(QFileInfo(log).size(), atLineEnd) << "written again from the log's start";
}

// A version 1 record (tests/core/data: made by that version, typing on three days) brought up to this
// version in zones east and west of UTC and in one whose clocks skip an hour it holds: every row kept with
// its own id, the same figures by day, and the same CSV to the byte.
TEST(RecordVersion1, IsBroughtUpWithEveryRowAndTheSameFigures)
{
    // Each table's rows in version 1's terms; a stretch never saved (no captions) has no end.
    const QStringList version1 = {
        QStringLiteral("SELECT id, text, started, CASE WHEN accuracy = '' THEN NULL ELSE ended END, seconds, keystrokes, "
                       "right_keystrokes FROM stretches ORDER BY id"),
        QStringLiteral("SELECT id, due, typed, text, line, at FROM mistakes ORDER BY id"),
        QStringLiteral("SELECT character, wrong_count, right_count, right_in_row, last_wrong, weight, in_book FROM book "
                       "ORDER BY character"),
        QStringLiteral("SELECT name, value FROM settings ORDER BY name"),
    };
    // The same from this version's tables, each time as the learner's clock showed it.
    auto clockTime = [](const char *time) {
        // Turns a stored time into the learner's clock: the column is in milliseconds and its
        // _offset partner in seconds. Adding the offset before formatting gives wall-clock text
        // with fractional seconds, comparable with version 1's stored text.
        return QStringLiteral("strftime('%Y-%m-%dT%H:%M:%f', (%1 + %1_offset * 1000) / 1000.0, 'unixepoch')")
            .arg(QLatin1String(time));
    };
    // The same four tables as version1, read from the new columns. The settings query is
    // unchanged.
    const QStringList version2 = {
        QStringLiteral("SELECT id, text, %1, %2, seconds, keystrokes, right_keystrokes FROM stretches ORDER BY id")
            .arg(clockTime("started"), clockTime("ended")),
        QStringLiteral("SELECT id, due, typed, text, line, %1 FROM mistakes ORDER BY id").arg(clockTime("at")),
        QStringLiteral("SELECT character, wrong_count, right_count, right_in_row, %1, weight, in_book FROM book "
                       "ORDER BY character")
            .arg(clockTime("last_wrong")),
        version1.back(),
    };
    // The figures version 1 showed for this record.
    struct Day { const char *text; QDate day; int keystrokes; double speed, accuracy; };
    // The rows with an empty text are figures for all texts together; the others are per text, in
    // the order record.texts() lists them.
    const std::vector<Day> days = {
        {"", QDate(2026, 3, 2), 18, 7.9704797047970484, 77.777777777777771},
        {"", QDate(2026, 3, 3), 6, 0.096051227321237997, 83.333333333333329},
        {"", QDate(2026, 3, 8), 2, 21.818181818181817, 50},
        {"=1+2.txt", QDate(2026, 3, 3), 2, 15, 50},
        {"a,\"b\".txt", QDate(2026, 3, 2), 2, 1.8250950570342206, 50},
        {"第1课.txt", QDate(2026, 3, 2), 16, 13.763440860215054, 81.25},
        {"第1课.txt", QDate(2026, 3, 8), 2, 21.818181818181817, 50},
        {"第2课.txt", QDate(2026, 3, 3), 4, 0.064171122994652413, 100},
    };
    const QByteArray csv = version1Data("learner_record_v1.csv");
    ASSERT_FALSE(csv.isEmpty());

    struct Zone { const char *name; int offsetOnMarch2; };
    // offsetOnMarch2 is what the machine's local clock must show under that zone, to prove the
    // zone took effect.
    for (const Zone zone : {Zone{"UTC", 0}, Zone{"Asia/Shanghai", 8 * 3600}, Zone{"America/New_York", -5 * 3600}}) {
        SCOPED_TRACE(zone.name);
        LocalZone local(zone.name);
#ifdef Q_OS_WIN
        // Windows takes its zone from the system, never from TZ: only the zone the machine is in is tried.
        if (QDateTime(QDate(2026, 3, 2), QTime(12, 0)).offsetFromUtc() != zone.offsetOnMarch2)
            continue;
#endif
        // Fails if setting TZ did not change the local offset, since the rest would then test the
        // wrong zone.
        ASSERT_EQ(QDateTime(QDate(2026, 3, 2), QTime(12, 0)).offsetFromUtc(), zone.offsetOnMarch2);
        // A fresh temporary folder for each zone, so each one brings up its own version 1 file.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("history.db"));
        ASSERT_TRUE(writeVersion1Record(file));
        const std::vector<QList<QStringList>> before = tablesOf(file, version1);
        // The version 1 file holds seven stretches; with six mistakes they make the thirteen ids
        // checked at the end.
        ASSERT_EQ(before[0].size(), 7);
        {
            // The record is opened, and so brought up, inside this block and closed before
            // tablesOf reads the file.
            LearnerRecord record(file);
            ASSERT_TRUE(record.open()) << record.error().toStdString();
            ASSERT_TRUE(record.exportCsv(dir.filePath(QStringLiteral("out.csv"))));
            // The CSV must match version 1's to the byte, whatever zone the machine is in.
            EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("out.csv"))), csv);
            std::vector<Day> got;
            // An empty text first gives the figures for all texts; then each text in turn,
            // matching the order of days.
            for (const QString &text : QStringList{QString()} + record.texts())
                for (const DayFigures &d : record.days(text))
                    got.push_back({nullptr, d.day, d.keystrokes, d.speed, d.accuracy});
            ASSERT_EQ(got.size(), days.size());
            for (size_t i = 0; i < days.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(got[i].day, days[i].day);
                EXPECT_EQ(got[i].keystrokes, days[i].keystrokes);
                EXPECT_DOUBLE_EQ(got[i].speed, days[i].speed);
                EXPECT_DOUBLE_EQ(got[i].accuracy, days[i].accuracy);
            }
            // The version 1 file's own setting, 2, is kept rather than the default of 3.
            EXPECT_EQ(record.leaveAfter(), 2);
            const std::vector<WeakCharacter> book = record.book(QDateTime(QDate(2026, 3, 9), QTime(12, 0), Qt::UTC));
            ASSERT_EQ(book.size(), 2u);
            EXPECT_EQ(book[0].character, QStringLiteral("中"));
            // The last mistake keeps its clock time, milliseconds included, after the move to the
            // new columns.
            EXPECT_EQ(book[0].lastWrong.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                      QStringLiteral("2026-03-08 02:30:01.500"));
            // The other character's time comes back as local time, like times written on this
            // machine.
            EXPECT_EQ(book[1].lastWrong.timeSpec(), Qt::LocalTime);
        }
        // Every row keeps its id and every time reads the same on the learner's clock.
        EXPECT_EQ(tablesOf(file, version2), before);
        // The schema version is now 2, with exactly these four tables.
        EXPECT_EQ(tablesOf(file, {QStringLiteral("PRAGMA user_version"),
                                  QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name)")}),
                  (std::vector<QList<QStringList>>{{{QStringLiteral("2")}},
                                                   {{QStringLiteral("book,mistakes,settings,stretches")}}}));
        // Each row its own random id, in the form a sync will compare.
        const std::vector<QList<QStringList>> uids =
            tablesOf(file, {QStringLiteral("SELECT uid FROM stretches UNION ALL SELECT uid FROM mistakes")});
        std::set<QString> distinct;
        for (const QStringList &row : uids[0]) {
            // Each uid must parse as a random UUID in its 36-character text form, without braces.
            EXPECT_EQ(QUuid::fromString(row[0]).version(), QUuid::Random) << row[0].toStdString();
            EXPECT_EQ(row[0].size(), 36);
            distinct.insert(row[0]);
        }
        // 13 distinct ids for 13 rows, so no two rows share one.
        EXPECT_EQ(distinct.size(), 13u);
    }
}

// A version 1 record that cannot be brought up is left as it was, and the record says it cannot be used.
TEST(RecordVersion1, NotBroughtUpIsLeftAsItWas)
{
    struct Case { const char *name; QByteArray change; QString why; };
    const std::vector<Case> cases = {
        {"a time that cannot be read", "UPDATE mistakes SET at = '2026-03-02' WHERE id = 5",
         QStringLiteral(" 不是 Orvane 的练习记录文件，或者已经损坏。")},
        {"a table missing", "DROP TABLE mistakes", QStringLiteral(" 不是 Orvane 的练习记录文件，或者已经损坏。")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("history.db"));
        // The change is applied to the version 1 file before the record tries to open it.
        ASSERT_TRUE(writeVersion1Record(file, c.change));
        // The whole file's bytes, so any write during the failed open would show.
        const QByteArray before = readBytes(file);
        {
            LearnerRecord record(file);
            EXPECT_FALSE(record.open());
            // The error names the file with the platform's separators, followed by the reason.
            EXPECT_EQ(record.error(), QDir::toNativeSeparators(file) + c.why);
        }
        EXPECT_EQ(readBytes(file), before);
        // The schema version is still 1, so a later open will try again.
        EXPECT_EQ(tablesOf(file, {QStringLiteral("PRAGMA user_version")})[0], QList<QStringList>{{QStringLiteral("1")}});
    }
}

// --- 练习错字 ---

TEST(MistakePractice, LinesSpaceOutEachCharacter)
{
    // A book of characters in the given order, with only the character set, since the lines depend
    // on the order alone.
    auto bookOf = [](const QString &chars) {
        std::vector<WeakCharacter> book;
        for (QChar c : chars)
            book.push_back({.character = QString(c)});
        return book;
    };
    struct Case { const char *name; QString book; QStringList lines; };
    const std::vector<Case> cases = {
        {.name = "empty book", .book = QString(), .lines = {}},
        {.name = "one character alone is typed three times", .book = QStringLiteral("象"), .lines = {QStringLiteral("象象象")}},
        {.name = "two alternate", .book = QStringLiteral("象像"), .lines = {QStringLiteral("象像象像象像")}},
        {.name = "a group of eight fills a line",
         .book = QStringLiteral("一二三四五六七八九十"),
         .lines = {QStringLiteral("一二三四五六七八一二三四五六七八一二三四五六七八"), QStringLiteral("九十九十九十")}},
        {.name = "a last character alone joins the group before",
         .book = QStringLiteral("一二三四五六七八九"),
         .lines = {QStringLiteral("一二三四五六七八九一二三四五六七八九一二三四五六"), QStringLiteral("七八九")}},
        {.name = "blanks are skipped", .book = QStringLiteral("象 像"), .lines = {QStringLiteral("象像象像象像")}},
        {.name = "characters not worth practising are skipped", .book = QStringLiteral("，象a。像"),
         .lines = {QStringLiteral("象像象像象像")}},
    };
    // Only Han characters count as worth practising: blanks, punctuation and letters are dropped.
    const auto chinese = [](QChar c) { return c.script() == QChar::Script_Han; };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Lines are at most 24 long. Eight characters form a group typed three times; ten make a
        // group of eight and a group of two. Nine form one group, because a lone last character
        // joins the group before it, so 27 places split into 24 and 3.
        EXPECT_EQ(mistakePracticeLines(bookOf(c.book), 24, chinese), c.lines);
    }
    // Any size: lines of at most 24, no character right after itself, the weakest first, at most 96 taken.
    QString many;
    // 120 distinct Han characters, starting at U+4E00.
    for (int i = 0; i < 120; ++i)
        many += QChar(0x4E00 + i);
    // From 2 upward, since a single character must repeat itself.
    for (int size = 2; size <= 120; ++size) {
        SCOPED_TRACE(size);
        const QStringList lines = mistakePracticeLines(bookOf(many.left(size)), 24, chinese);
        const QString text = lines.join(QString());
        for (const QString &l : lines)
            ASSERT_LE(l.size(), 24);
        for (qsizetype i = 1; i < text.size(); ++i)
            ASSERT_NE(text[i], text[i - 1]) << i;
        ASSERT_EQ(text.front(), many.front());
        // Each character is typed three times, and at most 96 characters are taken from the book.
        ASSERT_EQ(text.size(), 3 * std::min(size, 96));
    }
}

TEST_F(Record, PractisingMistakesOpensATextMadeFromTheBook)
{
    // With an empty book nothing opens, and the notice comes back from practiseMistakes.
    EXPECT_FALSE(tutor().practiseMistakes().opened);
    EXPECT_EQ(tutor().practiseMistakes().notice->text,
              QStringLiteral("\r错字本里还没有字。\r\r练习中打错的字会自动收进错字本。　　　"));
    EXPECT_TRUE(messages.shown.empty()) << "the 错字本 says it, not the main window";
    EXPECT_TRUE(tutor().exercise().textPath().isEmpty()) << "nothing is opened";
    messages.shown.clear();

    openLines(QStringLiteral("t.txt"), {QStringLiteral("中华")});
    // Only 中 counts: a word wrong from its first character is one mistake.
    type(QStringLiteral("种化"));   // 中 only: the rest of the word is not held against the learner
    backspace();
    backspace();
    // 中 right after a mistake at the same place is no right try; 化 then adds 华.
    type(QStringLiteral("中"));
    type(QStringLiteral("化"));
    ASSERT_TRUE(tutor().practiseMistakes().opened);
    // The practice text is written to a path of the tutor's own and opened at once.
    const QString text = tutor().mistakePracticePath();
    EXPECT_EQ(tutor().exercise().textPath(), text);
    // Two characters, alternating, each three times.
    EXPECT_EQ(readFields(text), (QStringList{QStringLiteral("中华中华中华")}));
    EXPECT_EQ(shown(), QStringLiteral("中华中华中华"));
    EXPECT_TRUE(tutor().exercise().remembersProgress()) << "with a progress file of its own";
    EXPECT_EQ(savedProgress(QStringLiteral("练习错字")), 1);

    // Typed right three times each, both leave the book; made again, the text starts at its first line.
    type(QStringLiteral("中华中华中华"));
    // Each is right three times in a row, the default, so both leave the book.
    EXPECT_EQ(book(), std::vector<BookRow>{});
    press(Key::Enter);
    EXPECT_EQ(savedProgress(QStringLiteral("练习错字")), 2);
    // A new mistake on 中 puts it back into the book.
    type(QStringLiteral("种"));
    ASSERT_TRUE(tutor().practiseMistakes().opened);
    EXPECT_EQ(readFields(text), QStringList{QStringLiteral("中中中")}) << "one character alone, three times";
    EXPECT_EQ(savedProgress(QStringLiteral("练习错字")), 1);
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
} // namespace orvane::test
