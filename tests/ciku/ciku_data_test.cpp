// The code dictionary as the build writes it into the program folder.
#include "engine/wubi/code_dictionary.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QVariant>

#include <gtest/gtest.h>

#include <cstdio>

using orvane::CodeDictionary;
using orvane::LookupOutcome;

namespace {

const QString kDictionary = QStringLiteral(CIKU_DB_PATH);

// The hanzi of GB2312: rows 0xB0-0xF7, cells 0xA1-0xFE, decoded through GB18030 (which maps the five unused
// cells at the end of row 0xD7 into the private use area, so they fall out here).
QStringList gb2312Hanzi()
{
    QStringList chars;
    for (int row = 0xB0; row <= 0xF7; ++row) {
        for (int cell = 0xA1; cell <= 0xFE; ++cell) {
            const char bytes[2] = {char(row), char(cell)};
            QStringDecoder decode("GB18030");
            const QString ch = decode(QByteArrayView(bytes, 2));
            if (ch.size() == 1 && ch[0].unicode() >= 0x4E00 && ch[0].unicode() <= 0x9FFF)
                chars << ch;
        }
    }
    return chars;
}

struct Record {
    qint64 rowid;
    QString name;
    QString code;   // column email
};

class CiKuData : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ciku-data"));
        db.setDatabaseName(kDictionary);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(QStringLiteral("SELECT rowid, name, email FROM ppl ORDER BY rowid"), db);
            while (q.next())
                records_.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
            error_ = q.lastError().text();
        } else {
            error_ = db.lastError().text();
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("ciku-data"));
    }

    void SetUp() override
    {
        ASSERT_FALSE(records_.empty()) << "cannot read " << kDictionary.toStdString() << ": " << error_.toStdString();
    }

    static inline std::vector<Record> records_;
    static inline QString error_;
};

TEST_F(CiKuData, EveryGb2312CharacterHasItsFullCode)
{
    const QStringList chars = gb2312Hanzi();
    ASSERT_EQ(chars.size(), 6763);
    CodeDictionary dict;
    ASSERT_TRUE(dict.open(kDictionary)) << dict.errorString().toStdString();
    const QRegularExpression fullCode(QStringLiteral("^[a-y]{1,4}$"));
    int missing = 0;
    for (const QString &ch : chars) {
        const orvane::LookupResult r = dict.lookup(ch);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        if (r.outcome != LookupOutcome::Found) {
            if (++missing <= 10)
                ADD_FAILURE() << "no record for " << ch.toStdString();
            continue;
        }
        EXPECT_TRUE(fullCode.match(r.code).hasMatch()) << ch.toStdString() << " " << r.code.toStdString();
    }
    EXPECT_EQ(missing, 0);
}

TEST_F(CiKuData, KnownCodes)
{
    // Key names, one-letter short-code characters (their full code, not the short one), radicals whose code the
    // Rime table leaves as a placeholder, a word and a word whose Rime code breaks the word rule (so it is left out).
    const struct {
        const char *name;
        const char *code;
    } cases[] = {
        {.name = "王", .code = "gggg"}, {.name = "纟", .code = "xxxx"}, {.name = "工", .code = "aaaa"},
        {.name = "的", .code = "rqyy"}, {.name = "一", .code = "ggll"}, {.name = "亻", .code = "wth"},
        {.name = "阝", .code = "bnh"},  {.name = "饣", .code = "qnb"},  {.name = "中国", .code = "khlg"},
        {.name = "我们", .code = "trwu"}, {.name = "狐狸", .code = nullptr},
    };
    CodeDictionary dict;
    ASSERT_TRUE(dict.open(kDictionary)) << dict.errorString().toStdString();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const orvane::LookupResult r = dict.lookup(QString::fromUtf8(c.name));
        ASSERT_TRUE(r.ok);
        if (c.code) {
            EXPECT_EQ(r.outcome, LookupOutcome::Found);
            EXPECT_EQ(r.code.toStdString(), c.code);
        } else {
            EXPECT_EQ(r.outcome, LookupOutcome::Absent);
        }
    }
}

TEST_F(CiKuData, CharactersThenWordsEachOnce)
{
    QHash<QString, int> seen;
    bool inWords = false;
    for (const Record &rec : records_) {
        ASSERT_TRUE(rec.name.size() == 1 || rec.name.size() == 2) << "rowid " << rec.rowid;
        if (rec.name.size() == 2)
            inWords = true;
        else
            EXPECT_FALSE(inWords) << "character " << rec.name.toStdString() << " after the first word";
        EXPECT_EQ(++seen[rec.name], 1) << rec.name.toStdString() << " stored twice";
    }
}

TEST_F(CiKuData, WordsFollowTheWordRule)
{
    QHash<QChar, QString> charCode;
    for (const Record &rec : records_)
        if (rec.name.size() == 1)
            charCode.insert(rec.name[0], rec.code);
    int words = 0;
    for (const Record &rec : records_) {
        if (rec.name.size() != 2)
            continue;
        ++words;
        ASSERT_TRUE(charCode.contains(rec.name[0]) && charCode.contains(rec.name[1]))
            << rec.name.toStdString() << " uses a character without a code";
        const QString rule = charCode[rec.name[0]].left(2) + charCode[rec.name[1]].left(2);
        EXPECT_EQ(rec.code, rule) << rec.name.toStdString();
    }
    std::printf("CiKu.db holds %d two-character words\n", words);
    RecordProperty("words", words);
    EXPECT_GE(words, 40000);
}

// The course files the build wrote into 练习文件, read back as the program reads a practice text.
TEST(CiKuCourse, FilesAreInThePracticeFormat)
{
    QFile manifest(QStringLiteral(CIKU_COURSE_MANIFEST));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly)) << manifest.fileName().toStdString();
    const QStringList names = QString::fromUtf8(manifest.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const char *first : {"01 键名字.txt", "03 一级简码.txt", "04 二级简码.txt", "05 常用字 01.txt",
                              "06 常用词 01.txt"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(first))) << first;

    CodeDictionary dict;
    ASSERT_TRUE(dict.open(kDictionary)) << dict.errorString().toStdString();
    const QDir folder(QStringLiteral(CIKU_COURSE_DIR));
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        ASSERT_TRUE(bytes.endsWith("\r\n"));
        QStringDecoder decode("GB18030");
        const QString text = decode(bytes);
        ASSERT_FALSE(decode.hasError());
        QStringList lines = text.split(QStringLiteral("\r\n"));
        lines.removeLast();   // after the last CR LF
        ASSERT_FALSE(lines.isEmpty());
        for (const QString &line : lines) {
            ASSERT_TRUE(line.size() >= 1 && line.size() <= 24) << line.toStdString();
            for (QChar ch : line) {
                ASSERT_GE(ch.unicode(), 0x80) << "half-width character in " << line.toStdString();
                ASSERT_FALSE(ch.unicode() >= 0xFF61 && ch.unicode() <= 0xFFDC) << line.toStdString();
                if (ch.unicode() >= 0x4E00 && ch.unicode() <= 0x9FFF) {
                    ASSERT_EQ(dict.lookup(QString(ch)).outcome, LookupOutcome::Found) << QString(ch).toStdString();
                }
            }
        }
    }
}

} // namespace
