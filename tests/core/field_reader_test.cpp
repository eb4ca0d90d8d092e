/*
 * Tests FieldReader and readFields. They cover how the bytes of a practice text split into fields,
 * how the encoding is chosen, and how reading behaves across read chunks, with a length limit, on
 * a missing or closed device, and on a device that fails partway. Whole-file results go through
 * readFields. The lower-level tests open a FieldReader on the device from openReadable and call
 * readField until atEnd.
 */
#include "engine/text/field_reader.h"

#include <QBuffer>
#include <QTemporaryDir>

#include "engine/files/readable_file.h"

#include "tests/common/tutor_fixture.h"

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
        {.name = "lines ended by CR LF", .bytes = "ab\r\ncd\r\n", .fields = {"ab", "cd"}},
        {.name = "lines ended by LF or CR", .bytes = "ab\ncd\ref", .fields = {"ab", "cd", "ef"}},
        {.name = "no final line end", .bytes = "ab\r\ncd", .fields = {"ab", "cd"}},
        {.name = "empty line is an empty field", .bytes = "ab\r\n\r\ncd\r\n", .fields = {"ab", "", "cd"}},
        {.name = "a comma splits a line", .bytes = "ab,cd\r\n", .fields = {"ab", "cd"}},
        {.name = "blanks before a field are skipped, after it kept", .bytes = "  ab ,  cd\r\n", .fields = {"ab ", "cd"}},
        {.name = "a comma at the line end leaves an empty field", .bytes = "ab,\r\ncd\r\n", .fields = {"ab", "", "cd"}},
        {.name = "a quoted field runs to the next quote", .bytes = "\"a,b\",c\r\n", .fields = {"a,b", "c"}},
        {.name = "text after a closing quote is dropped", .bytes = "\"ab\"cd,ef\r\n", .fields = {"ab", "ef"}},
        {.name = "a quote may span a line end, which it leaves out", .bytes = "\"a\r\nb\rc\nd\"\r\ne\r\n", .fields = {"abcd", "e"}},
        {.name = "an unclosed quote runs to the end", .bytes = "\"abc\r\n", .fields = {"abc"}},
        {.name = "empty file has no field", .bytes = "", .fields = {}},
    };
    // One temporary file is reused, overwritten by each case in turn.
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
    QStringEncoder utf16le(QStringConverter::Utf16LE), utf16be(QStringConverter::Utf16BE), utf8(QStringConverter::Utf8);
    // Every case must decode to the same text. A file without a BOM therefore has to be read as
    // UTF-8 when it is valid UTF-8, and as GB18030 otherwise; a BOM picks the encoding outright.
    const std::vector<Case> cases = {
        {.name = "GB18030 without BOM", .bytes = toGb18030(text)},
        {.name = "GBK 我们 and a four-byte GB18030 character", .bytes = QByteArray("\xCE\xD2\xC3\xC7\x95\x32\x82\x36")},
        {.name = "UTF-8 without BOM", .bytes = utf8.encode(text)},
        {.name = "UTF-8 with BOM", .bytes = QByteArray("\xEF\xBB\xBF") + utf8.encode(text)},
        {.name = "UTF-16LE with BOM", .bytes = QByteArray("\xFF\xFE") + utf16le.encode(text)},
        {.name = "UTF-16BE with BOM", .bytes = QByteArray("\xFE\xFF") + utf16be.encode(text)},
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
    ASSERT_TRUE(r.open(openReadable(file).device));
    int count = 0;
    QString f;
    while (!r.atEnd()) {
        // readField returns the length of the field it read, here 9 for every line. The loop ends
        // on atEnd, and the line count must come out exact.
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
    ASSERT_TRUE(r.open(openReadable(file).device));
    QString f;
    // With a limit of 30, only 30 characters are kept, but the full length of 100 is returned. The
    // next call starts at the following line, so the rest of the long line is skipped.
    EXPECT_EQ(r.readField(&f, 30), 100);
    EXPECT_EQ(f.size(), 30);
    EXPECT_EQ(r.readField(&f), 3);
    EXPECT_EQ(f, QStringLiteral("下一行"));
}

TEST(FieldReader, ReadsOnlyAnOpenDevice)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.txt"));
    writeText(file, QStringLiteral("一\r\n"));
    FieldReader r;
    ASSERT_TRUE(r.open(openReadable(file).device));
    // A failed open also closes the text opened before, leaving atEnd true so a read loop stops at
    // once.
    EXPECT_FALSE(r.open(nullptr)) << "no device";
    EXPECT_FALSE(r.isOpen()) << "the text open before is closed";
    EXPECT_TRUE(r.atEnd());
    EXPECT_FALSE(r.open(std::make_unique<QBuffer>())) << "a device that is not open";
    EXPECT_TRUE(r.atEnd());
}

// A device whose bytes from `breakAt` on cannot be read, as a share that goes away mid-text.
class BreakingDevice : public QBuffer {
public:
    // setData fills the buffer, and the caller still has to open the device before reading.
    BreakingDevice(const QByteArray &bytes, qint64 breakAt) : breakAt_(breakAt) { setData(bytes); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // At or past breakAt_, every read reports a device error.
        if (pos() >= breakAt_)
            return -1;
        // A read that would cross breakAt_ is cut short to end exactly there, so the bytes before
        // the break still arrive.
        return QBuffer::readData(data, std::min(maxSize, breakAt_ - pos()));
    }

private:
    qint64 breakAt_;
};

TEST(FieldReader, ReportsAReadThatFailsMidText)
{
    const QString line = QStringLiteral("我们学习");
    QByteArray bytes("\xEF\xBB\xBF");   // with a BOM, detecting the encoding reads no further
    for (int i = 0; i < 20000; ++i)
        bytes += line.toUtf8() + "\r\n";
    auto device = std::make_unique<BreakingDevice>(bytes, 100000);   // past the first read of 64 KB
    ASSERT_TRUE(device->open(QIODevice::ReadOnly));
    FieldReader r;
    ASSERT_TRUE(r.open(std::move(device)));
    QString field;
    int read = 0;
    qint64 length = 0;
    // The loop stops at atEnd or at a negative result from readField. Each line is 14 bytes, so
    // about 7142 whole fields arrive before byte 100000. Every field read must be whole, and
    // afterwards failed() is set and atEnd is true.
    while (!r.atEnd() && (length = r.readField(&field)) >= 0) {
        ASSERT_EQ(field, line) << "field " << read;
        ++read;
    }
    EXPECT_GT(read, 0);
    EXPECT_LT(read, 20000);
    EXPECT_TRUE(r.failed());
    EXPECT_TRUE(r.atEnd());
}

} // namespace
} // namespace orvane::test
