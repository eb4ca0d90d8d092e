#include "practice/field_reader.h"

#include <QTemporaryDir>

#include "tests/core/harness.h"

namespace orvane::test {
namespace {

struct FieldCase {
    const char *name;
    QByteArray bytes;
    QStringList fields;
};

TEST(FieldReader, ReadsFieldsAsThePracticeFormatDefinesThem)
{
    const std::vector<FieldCase> cases = {
        {"lines ended by CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"lines ended by LF or CR", "ab\ncd\ref", {"ab", "cd", "ef"}},
        {"no final line end", "ab\r\ncd", {"ab", "cd"}},
        {"empty line is an empty field", "ab\r\n\r\ncd\r\n", {"ab", "", "cd"}},
        {"a comma splits a line", "ab,cd\r\n", {"ab", "cd"}},
        {"blanks before a field are skipped, after it kept", "  ab ,  cd\r\n", {"ab ", "cd"}},
        {"a comma at the line end leaves an empty field", "ab,\r\ncd\r\n", {"ab", "", "cd"}},
        {"a quoted field runs to the next quote", "\"a,b\",c\r\n", {"a,b", "c"}},
        {"text after a closing quote is dropped", "\"ab\"cd,ef\r\n", {"ab", "ef"}},
        {"a quote may span a line end, which it leaves out", "\"a\r\nb\rc\nd\"\r\ne\r\n", {"abcd", "e"}},
        {"an unclosed quote runs to the end", "\"abc\r\n", {"abc"}},
        {"empty file has no field", "", {}},
    };
    QTemporaryDir dir;
    for (const FieldCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QStringLiteral("t.txt"));
        writeBytes(file, c.bytes);
        EXPECT_EQ(readFields(file), c.fields);
    }
}

TEST(FieldReader, DecodesByBomUtf8OrElseGb18030)
{
    const QString text = QStringLiteral("我们𠀀");   // U+20000 lies outside GBK
    struct Case { const char *name; QByteArray bytes; };
    QStringEncoder utf16le(QStringConverter::Utf16LE), utf16be(QStringConverter::Utf16BE), gb("GB18030"), utf8(QStringConverter::Utf8);
    const std::vector<Case> cases = {
        {"GB18030 without BOM", gb.encode(text)},
        {"GBK 我们 and a four-byte GB18030 character", QByteArray("\xCE\xD2\xC3\xC7\x95\x32\x82\x36")},
        {"UTF-8 without BOM", utf8.encode(text)},
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF") + utf8.encode(text)},
        {"UTF-16LE with BOM", QByteArray("\xFF\xFE") + utf16le.encode(text)},
        {"UTF-16BE with BOM", QByteArray("\xFE\xFF") + utf16be.encode(text)},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QStringLiteral("t.txt"));
        writeBytes(file, c.bytes);
        EXPECT_EQ(readFields(file), QStringList{text});
    }
}

TEST(FieldReader, KeepsLineEndsAndCharactersAcrossReadChunks)
{
    // Lines of 9 characters put CR LF pairs and multi-byte characters on every chunk boundary.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.txt"));
    QString text;
    const int lines = 40000;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("我们在一起学习五笔") + QStringLiteral("\r\n");
    writeText(file, text);
    FieldReader r;
    ASSERT_TRUE(r.open(file));
    int count = 0;
    QString f;
    while (!r.atEnd()) {
        ASSERT_EQ(r.readField(&f), 9) << "line " << count;
        ASSERT_EQ(f, QStringLiteral("我们在一起学习五笔"));
        ++count;
    }
    EXPECT_EQ(count, lines);
}

TEST(FieldReader, KeepsOnlyWhatIsAskedButReportsTheFullLength)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.txt"));
    writeText(file, QString(100, QChar(u'字')) + QStringLiteral("\r\n下一行\r\n"));
    FieldReader r;
    ASSERT_TRUE(r.open(file));
    QString f;
    EXPECT_EQ(r.readField(&f, 30), 100);
    EXPECT_EQ(f.size(), 30);
    EXPECT_EQ(r.readField(&f), 3);
    EXPECT_EQ(f, QStringLiteral("下一行"));
}

TEST(FieldReader, MissingFileDoesNotOpen)
{
    FieldReader r;
    EXPECT_FALSE(r.open(QStringLiteral("/nonexistent/x.txt")));
    EXPECT_TRUE(r.atEnd());
}

} // namespace
} // namespace orvane::test
