// The exact look-up of the code dictionary on small tables built here, and the ways opening a store can fail.
#include "wubi/code_dictionary.h"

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

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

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
    const char *row;
    QString query;
    LookupOutcome outcome;
    QString email;   // expected for Found
};

class CodeDictionaryLookup : public ::testing::Test {
protected:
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
        ASSERT_TRUE(dict.open(path)) << dict.errorString().toStdString();
    }

    QTemporaryDir dir;
    QString path;
    CodeDictionary dict;
};

TEST_F(CodeDictionaryLookup, FollowsTheMatchingRule)
{
    const LookupCase cases[] = {
        {"word found, code as stored", QStringLiteral("中国"), LookupOutcome::Found, QStringLiteral("KHLG")},
        {"first of two equal names wins", QStringLiteral("中"), LookupOutcome::Found, QStringLiteral("khk")},
        {"near records before the exact one are stepped over", QStringLiteral("b"), LookupOutcome::Found,
         QStringLiteral("b-exact")},
        {"name with trailing blank found exactly", QStringLiteral("b "), LookupOutcome::Found,
         QStringLiteral("b-blank")},
        {"upper case found exactly", QStringLiteral("A"), LookupOutcome::Found, QStringLiteral("a-upper")},
        {"a against A is near-only", QStringLiteral("a"), LookupOutcome::NearOnly, {}},
        {"trailing blank in the query is near-only", QStringLiteral("中国 "), LookupOutcome::NearOnly, {}},
        {"leading blank counts", QStringLiteral(" 中国"), LookupOutcome::Absent, {}},
        {"not in the table", QStringLiteral("国"), LookupOutcome::Absent, {}},
        {"one character of a word is not the word", QStringLiteral("中国人"), LookupOutcome::Absent, {}},
        {"quote in the query", QStringLiteral("it's"), LookupOutcome::Found, QStringLiteral("quote")},
        {"lone quote", QStringLiteral("'"), LookupOutcome::Absent, {}},
        {"quote that would end an SQL text", QStringLiteral("x' OR '1'='1"), LookupOutcome::Absent, {}},
        {"percent is a plain character", QStringLiteral("5%"), LookupOutcome::Found, QStringLiteral("percent")},
        {"underscore is no wildcard", QStringLiteral("5_"), LookupOutcome::Absent, {}},
        {"percent alone is no wildcard", QStringLiteral("%"), LookupOutcome::Absent, {}},
        {"empty query meets the all-blank name", QStringLiteral(""), LookupOutcome::NearOnly, {}},
        {"null query is the empty query", QString(), LookupOutcome::NearOnly, {}},
        {"only ASCII letters fold", QStringLiteral("ä"), LookupOutcome::Absent, {}},
        {"full-width letters do not fold", QStringLiteral("ａ"), LookupOutcome::Absent, {}},
        {"a tab is not a blank", QStringLiteral("t"), LookupOutcome::Absent, {}},
    };
    for (const LookupCase &c : cases) {
        SCOPED_TRACE(c.row);
        const orvane::LookupResult r = dict.lookup(c.query);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_STREQ(outcomeName(r.outcome), outcomeName(c.outcome));
        EXPECT_EQ(r.email.toStdString(), c.email.toStdString());
    }
}

TEST_F(CodeDictionaryLookup, SameAnswerWithoutTheIndex)
{
    // A store written by another tool may lack the index; the rule must not depend on it.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("drop-index"));
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("DROP INDEX ppl_name_nocase")));
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("drop-index"));

    CodeDictionary plain;
    ASSERT_TRUE(plain.open(path)) << plain.errorString().toStdString();
    EXPECT_EQ(plain.lookup(QStringLiteral("b")).email, QStringLiteral("b-exact"));
    EXPECT_EQ(plain.lookup(QStringLiteral("a")).outcome, LookupOutcome::NearOnly);
    EXPECT_EQ(plain.lookup(QStringLiteral("中")).email, QStringLiteral("khk"));
}

TEST_F(CodeDictionaryLookup, InstancesKeepTheirOwnConnection)
{
    {
        CodeDictionary other;
        ASSERT_TRUE(other.open(path));
        EXPECT_EQ(other.lookup(QStringLiteral("中")).email, QStringLiteral("khk"));
    }   // closing the other store must leave this one working
    const orvane::LookupResult r = dict.lookup(QStringLiteral("中国"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.email, QStringLiteral("KHLG"));
}

TEST_F(CodeDictionaryLookup, ReopeningSwitchesStoreAndCloseEndsLookups)
{
    const QString second = dir.filePath(QStringLiteral("second.db"));
    ASSERT_NO_FATAL_FAILURE(writeTable(second, {{QStringLiteral("中"), QStringLiteral("kh")}}));
    ASSERT_TRUE(dict.open(second));
    EXPECT_EQ(dict.lookup(QStringLiteral("中")).email, QStringLiteral("kh"));
    EXPECT_EQ(dict.lookup(QStringLiteral("中国")).outcome, LookupOutcome::Absent);

    dict.close();
    EXPECT_FALSE(dict.isOpen());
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
    ASSERT_NO_FATAL_FAILURE(writeBytes(garbage, QByteArray(4096, '\x5a')));
    ASSERT_NO_FATAL_FAILURE(writeBytes(header, QByteArray("SQLite format 3\0", 16) + QByteArray(200, '\xff')));
    ASSERT_NO_FATAL_FAILURE(writeTable(noTable, {}, false));

    const std::pair<const char *, QString> cases[] = {
        {"missing file", missing},       {"empty file", empty},         {"not a database", garbage},
        {"damaged header", header},      {"no table ppl", noTable},     {"a folder", dir.path()},
    };
    for (const auto &[row, path] : cases) {
        SCOPED_TRACE(row);
        CodeDictionary dict;
        EXPECT_FALSE(dict.open(path));
        EXPECT_FALSE(dict.isOpen());
        EXPECT_FALSE(dict.errorString().isEmpty());
        const orvane::LookupResult r = dict.lookup(QStringLiteral("中"));
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
    }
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
        const char *row;
        double from;   // damage from this fraction of the file to its end
    } cases[] = {
        {"damage met by the first read", 1.0 / 16},
        {"damage met while stepping through the candidates", 15.0 / 16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        const QString copy = dir.filePath(QString::fromLatin1(c.row));
        ASSERT_TRUE(QFile::copy(path, copy));
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        const qint64 from = std::max<qint64>(4096, qint64(size * c.from) / 4096 * 4096);
        ASSERT_LT(from, size);
        f.seek(from);   // the first page, which holds the schema, stays intact
        f.write(QByteArray(size - from, '\x5a'));
        f.close();

        CodeDictionary dict;
        ASSERT_TRUE(dict.open(copy)) << "the damage shows only when the records are read";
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
    for (int i = 0; i < 2000; ++i)
        rows.emplace_back(QStringLiteral("名%1").arg(i), QStringLiteral("code%1").arg(i));
    ASSERT_NO_FATAL_FAILURE(writeTable(path, rows));
    ASSERT_TRUE(QFile::resize(path, 4 * 4096));

    CodeDictionary dict;
    EXPECT_FALSE(dict.open(path));
    EXPECT_FALSE(dict.errorString().isEmpty());
}

} // namespace
