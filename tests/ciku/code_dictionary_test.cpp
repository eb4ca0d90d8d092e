// The exact look-up of the code dictionary on small tables built here, and the ways opening a store can fail.
#include "engine/wubi/code_dictionary.h"

#include "tests/common/dictionary_fixture.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using orvane::CodeDictionary;
using orvane::LookupOutcome;

namespace {

using orvane::test::Rows;
using orvane::test::writeTable;

// Writes raw bytes to a file. The ASSERT only returns from this helper, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE to stop the test when the file cannot be opened for writing.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Turns an outcome into text so that EXPECT_STREQ prints readable names on a mismatch. The
// trailing "?" covers a value outside the three enumerators, for which the switch returns nothing.
const char *outcomeName(LookupOutcome o)
{
    switch (o) {
    case LookupOutcome::Found: return "Found";
    case LookupOutcome::Absent: return "Absent";
    case LookupOutcome::NearOnly: return "NearOnly";
    }
    return "?";
}

struct LookupCase {
    const char *name;
    QString query;
    LookupOutcome outcome;
    // Stays empty for Absent and NearOnly cases, so those cases also check that no code comes
    // back.
    QString code = {};   // expected for Found
};

class CodeDictionaryLookup : public ::testing::Test {
protected:
    // Builds one table in a fresh temporary folder. writeTable inserts the rows in the listed
    // order, so the records "b " and "B" lie before "b". The duplicate "中" lies after "khk".
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("CiKu.db"));
        ASSERT_NO_FATAL_FAILURE(writeTable(path, {
            {QStringLiteral("b "), QStringLiteral("b-blank")},    // near for "b", comes first
            {QStringLiteral("B"), QStringLiteral("b-upper")},     // near for "b"
            {QStringLiteral("b"), QStringLiteral("b-exact")},
            {QStringLiteral("A"), QStringLiteral("a-upper")},     // no lower-case "a" at all
            {QStringLiteral("中"), QStringLiteral("khk")},
            {QStringLiteral("中"), QStringLiteral("second")},     // duplicate: never reached
            {QStringLiteral("中国"), QStringLiteral("KHLG")},
            {QStringLiteral("it's"), QStringLiteral("quote")},
            {QStringLiteral("5%"), QStringLiteral("percent")},
            {QStringLiteral("  "), QStringLiteral("blanks")},
            {QStringLiteral("Ä"), QStringLiteral("umlaut")},
            {QStringLiteral("Ａ"), QStringLiteral("fullwidth")},
            {QStringLiteral("t\t"), QStringLiteral("tab")},
        }));
        // Prints the store's error text when opening fails, so a broken fixture is told apart from
        // a broken lookup.
        ASSERT_TRUE(dict.open(path)) << dict.errorString().toStdString();
    }

    QTemporaryDir dir;
    QString path;
    CodeDictionary dict;
};

TEST_F(CodeDictionaryLookup, FollowsTheMatchingRule)
{
    // The cases expect this rule. A record whose name equals the query gives Found with that
    // record's code. A record equal only after trailing blanks are trimmed on both sides and ASCII
    // letters are folded gives NearOnly. Anything else gives Absent. For example, "a" meets "A"
    // only by folding, and "" meets "  " only after trimming. "t" against "t\t" stays Absent
    // because a tab is not trimmed, and " 中国" stays Absent because leading blanks are kept.
    const LookupCase cases[] = {
        {.name = "word found, code as stored", .query = QStringLiteral("中国"), .outcome = LookupOutcome::Found,
         .code = QStringLiteral("KHLG")},
        {.name = "first of two equal names wins", .query = QStringLiteral("中"), .outcome = LookupOutcome::Found,
         .code = QStringLiteral("khk")},
        {.name = "near records before the exact one are stepped over", .query = QStringLiteral("b"),
         .outcome = LookupOutcome::Found, .code = QStringLiteral("b-exact")},
        {.name = "name with trailing blank found exactly", .query = QStringLiteral("b "),
         .outcome = LookupOutcome::Found, .code = QStringLiteral("b-blank")},
        {.name = "upper case found exactly", .query = QStringLiteral("A"), .outcome = LookupOutcome::Found,
         .code = QStringLiteral("a-upper")},
        {.name = "a against A is near-only", .query = QStringLiteral("a"), .outcome = LookupOutcome::NearOnly},
        {.name = "trailing blank in the query is near-only", .query = QStringLiteral("中国 "),
         .outcome = LookupOutcome::NearOnly},
        {.name = "leading blank counts", .query = QStringLiteral(" 中国"), .outcome = LookupOutcome::Absent},
        {.name = "not in the table", .query = QStringLiteral("国"), .outcome = LookupOutcome::Absent},
        {.name = "one character of a word is not the word", .query = QStringLiteral("中国人"),
         .outcome = LookupOutcome::Absent},
        {.name = "quote in the query", .query = QStringLiteral("it's"), .outcome = LookupOutcome::Found,
         .code = QStringLiteral("quote")},
        {.name = "lone quote", .query = QStringLiteral("'"), .outcome = LookupOutcome::Absent},
        {.name = "quote that would end an SQL text", .query = QStringLiteral("x' OR '1'='1"),
         .outcome = LookupOutcome::Absent},
        {.name = "percent is a plain character", .query = QStringLiteral("5%"), .outcome = LookupOutcome::Found,
         .code = QStringLiteral("percent")},
        {.name = "underscore is no wildcard", .query = QStringLiteral("5_"), .outcome = LookupOutcome::Absent},
        {.name = "percent alone is no wildcard", .query = QStringLiteral("%"), .outcome = LookupOutcome::Absent},
        {.name = "empty query meets the all-blank name", .query = QStringLiteral(""),
         .outcome = LookupOutcome::NearOnly},
        {.name = "null query is the empty query", .query = QString(), .outcome = LookupOutcome::NearOnly},
        {.name = "only ASCII letters fold", .query = QStringLiteral("ä"), .outcome = LookupOutcome::Absent},
        {.name = "full-width letters do not fold", .query = QStringLiteral("ａ"), .outcome = LookupOutcome::Absent},
        {.name = "a tab is not a blank", .query = QStringLiteral("t"), .outcome = LookupOutcome::Absent},
    };
    // Each case opens its own instance, so nothing an earlier lookup kept in a store can change a
    // later answer.
    for (const LookupCase &c : cases) {
        SCOPED_TRACE(c.name);
        CodeDictionary fresh;
        ASSERT_TRUE(fresh.open(path)) << fresh.errorString().toStdString();
        const orvane::LookupResult r = fresh.lookup(c.query);
        // ok must hold for Absent and NearOnly too: a name that is not there is an answer, not an
        // error.
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_STREQ(outcomeName(r.outcome), outcomeName(c.outcome));
        // Compared as std::string so that GoogleTest prints the codes as text when they differ.
        EXPECT_EQ(r.code.toStdString(), c.code.toStdString());
    }
}

TEST_F(CodeDictionaryLookup, SameAnswerWithoutTheIndex)
{
    // A store written by another tool may lack the index; the rule must not depend on it.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("drop-index"));
    // A separately named connection is used so that it cannot clash with the one the dictionary
    // opens itself.
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("DROP INDEX ppl_name_nocase")));
    db.close();
    // Releases the last handle before removeDatabase. Qt warns and keeps the connection while a
    // QSqlDatabase copy still refers to it.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("drop-index"));

    CodeDictionary plain;
    ASSERT_TRUE(plain.open(path)) << plain.errorString().toStdString();
    // These three lookups cover stepping over near records, a near-only answer and the first of
    // two equal names, now without the index on rtrim(name) COLLATE NOCASE.
    EXPECT_EQ(plain.lookup(QStringLiteral("b")).code, QStringLiteral("b-exact"));
    EXPECT_EQ(plain.lookup(QStringLiteral("a")).outcome, LookupOutcome::NearOnly);
    EXPECT_EQ(plain.lookup(QStringLiteral("中")).code, QStringLiteral("khk"));
}

TEST_F(CodeDictionaryLookup, InstancesKeepTheirOwnConnection)
{
    {
        // Opened and destroyed inside this scope. If both instances shared one connection, closing
        // this one would break the fixture's dict below.
        CodeDictionary other;
        ASSERT_TRUE(other.open(path));
        EXPECT_EQ(other.lookup(QStringLiteral("中")).code, QStringLiteral("khk"));
    }   // closing the other store must leave this one working
    const orvane::LookupResult r = dict.lookup(QStringLiteral("中国"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.code, QStringLiteral("KHLG"));
}

TEST_F(CodeDictionaryLookup, ReopeningSwitchesStoreAndCloseEndsLookups)
{
    // Answers of the first store, asked twice (the second answer is the kept one), are not the second's.
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_EQ(dict.lookup(QStringLiteral("中")).code, QStringLiteral("khk"));
        EXPECT_EQ(dict.lookup(QStringLiteral("中国")).code, QStringLiteral("KHLG"));
    }
    // The second store holds only "中" with a different code, so an answer kept from the first
    // store would show up as a mismatch.
    const QString second = dir.filePath(QStringLiteral("second.db"));
    ASSERT_NO_FATAL_FAILURE(writeTable(second, {{QStringLiteral("中"), QStringLiteral("kh")}}));
    ASSERT_TRUE(dict.open(second));
    EXPECT_EQ(dict.lookup(QStringLiteral("中")).code, QStringLiteral("kh"));
    // Absent rather than "KHLG" shows that nothing remembered from the first store survives the
    // reopen.
    EXPECT_EQ(dict.lookup(QStringLiteral("中国")).outcome, LookupOutcome::Absent);

    dict.close();
    EXPECT_FALSE(dict.isOpen());
    // After close, a lookup reports failure (ok false) rather than an Absent answer.
    EXPECT_FALSE(dict.lookup(QStringLiteral("中")).ok);
}

TEST(CodeDictionaryOpen, RefusesWhatIsNotADictionary)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("missing.db"));
    const QString empty = dir.filePath(QStringLiteral("empty.db"));
    const QString garbage = dir.filePath(QStringLiteral("garbage.db"));
    const QString header = dir.filePath(QStringLiteral("header-only.db"));
    const QString noTable = dir.filePath(QStringLiteral("no-table.db"));
    ASSERT_NO_FATAL_FAILURE(writeBytes(empty, {}));
    // A whole 4096-byte block of one filler byte, with no database header at all.
    ASSERT_NO_FATAL_FAILURE(writeBytes(garbage, QByteArray(4096, '\x5a')));
    // The 16-byte SQLite file header string, followed by 200 bytes of 0xFF where the rest of the
    // header and the first page should be.
    ASSERT_NO_FATAL_FAILURE(writeBytes(header, QByteArray("SQLite format 3\0", 16) + QByteArray(200, '\xff')));
    // A valid database whose only table is named words, so the file opens but has no table ppl.
    ASSERT_NO_FATAL_FAILURE(writeTable(noTable, {}, false));

    const struct {
        const char *name;
        QString path;
    } cases[] = {
        {.name = "missing file", .path = missing},
        {.name = "empty file", .path = empty},
        {.name = "not a database", .path = garbage},
        {.name = "damaged header", .path = header},
        {.name = "no table ppl", .path = noTable},
        {.name = "a folder", .path = dir.path()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CodeDictionary dict;
        EXPECT_FALSE(dict.open(c.path));
        EXPECT_FALSE(dict.isOpen());
        // Every refusal must leave a non-empty error text, and the lookup after it must fail with
        // its own error.
        EXPECT_FALSE(dict.errorString().isEmpty());
        const orvane::LookupResult r = dict.lookup(QStringLiteral("中"));
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
    }
    // The missing-file case must leave no file behind after the attempt.
    EXPECT_FALSE(QFile::exists(missing)) << "opening read only must not create the file";
}

TEST(CodeDictionaryOpen, DamagedPagesFailTheLookupNotTheProgram)
{
    // 3,000 near records of one name fill many index pages, which the builder writes last in the file.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("CiKu.db"));
    Rows rows;
    for (int i = 0; i < 3000; ++i)
        rows.emplace_back(QStringLiteral("同 "), QStringLiteral("code%1").arg(i));
    ASSERT_NO_FATAL_FAILURE(writeTable(path, rows));
    const struct {
        const char *name;
        double from;   // damage from this fraction of the file to its end
    } cases[] = {
        {.name = "damage met by the first read", .from = 1.0 / 16},
        {.name = "damage met while stepping through the candidates", .from = 15.0 / 16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString copy = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(QFile::copy(path, copy));
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        // Rounds the start down to a 4096-byte boundary and never below 4096, so the first 4096
        // bytes stay as written. For example, with a 40960-byte file, 1/16 gives 2560, which
        // rounds to 0 and is raised to 4096; 15/16 gives 38400, which rounds down to 36864.
        const qint64 from = std::max<qint64>(4096, qint64(size * c.from) / 4096 * 4096);
        // Without this check a rounded start at or past the end would leave the copy undamaged and
        // the test would prove nothing.
        ASSERT_LT(from, size);
        f.seek(from);   // the first page, which holds the schema, stays intact
        f.write(QByteArray(size - from, '\x5a'));
        f.close();

        CodeDictionary dict;
        // Opening still succeeds on the damaged copy, since the case expects the damage to surface
        // only when records are read.
        ASSERT_TRUE(dict.open(copy)) << "the damage shows only when the records are read";
        // The stored names are all "同 ", so every one is a near candidate for "同". The lookup has
        // to read through them and meets the overwritten pages.
        const orvane::LookupResult r = dict.lookup(QStringLiteral("同"));
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
    }
}

TEST(CodeDictionaryOpen, TruncatedStoreIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("CiKu.db"));
    Rows rows;
    // 2000 distinct names make the file reach well past the 4 * 4096 bytes it is cut to below.
    for (int i = 0; i < 2000; ++i)
        rows.emplace_back(QStringLiteral("名%1").arg(i), QStringLiteral("code%1").arg(i));
    ASSERT_NO_FATAL_FAILURE(writeTable(path, rows));
    ASSERT_TRUE(QFile::resize(path, 4 * 4096));

    CodeDictionary dict;
    // A file cut short must be refused at open, unlike the damaged copies above, which open and
    // fail later.
    EXPECT_FALSE(dict.open(path));
    EXPECT_FALSE(dict.errorString().isEmpty());
}

} // namespace
