// Inputs the fuzz targets (tests/fuzz) broke the readers with, replayed; each is also kept in
// the seed corpus of its target.
#include <QTemporaryDir>

#include "engine/text/field_reader.h"
#include "engine/text/practice_format.h"
#include "tests/common/tutor_fixture.h"

namespace orvane::test {
namespace {

QByteArray gb(const QString &text)
{
    return toGb18030(text);
}

// corpus/field_reader/quoted_fields.txt
TEST(FuzzRegressions, AQuotedFieldOverLineEndsKeepsNoLineEnd)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("quoted.txt"));
    writeBytes(file, gb(QStringLiteral("\"甲,乙\",丙\r\n  \"跨\r\n行\" 尾,丁\r\n\"未闭合\r\n")));
    EXPECT_EQ(readFields(file), (QStringList{QStringLiteral("甲,乙"), QStringLiteral("丙"), QStringLiteral("跨行"),
                                           QStringLiteral("丁"), QStringLiteral("未闭合")}));
}

// corpus/field_reader/utf8_bom_broken_sequence_at_chunk_end.txt: a broken UTF-8 sequence at the end
// of one read of the file used to swallow the character after it.
TEST(FuzzRegressions, ABrokenUtf8SequenceAtTheEndOfARead)
{
    const qsizetype read = 1 << 16;   // what the reader takes from the file at a time, after the BOM
    struct Case { const char *name; QByteArray tail; qsizetype inFirstRead; QString field; };
    const std::vector<Case> cases = {
        {.name = "the line end after a broken lead byte", .tail = "\xD4", .inFirstRead = 1, .field = QString(QChar(0xFFFD))},
        {.name = "a whole character after a broken sequence", .tail = "\xE3\x80\xC3\xA9", .inFirstRead = 3,
         .field = QString(2, QChar(0xFFFD)) + QChar(0xE9)},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QStringLiteral("broken.txt"));
        const qsizetype before = read - c.inFirstRead;
        writeBytes(file, QByteArray("\xEF\xBB\xBF") + QByteArray(before, 'x') + c.tail + "\r" + QStringLiteral("好\r").toUtf8());
        EXPECT_EQ(readFields(file), (QStringList{QString(before, QLatin1Char('x')) + c.field, QStringLiteral("好")}));
    }
}

// corpus/field_reader/gb18030_broken_sequence_at_chunk_end.txt: in a GB18030 text, a lead byte and a
// digit ending one read wait for the rest of a four-byte sequence; when the next read held one byte
// only, the decoder lost it. Valid characters split by the end of a read still read whole.
TEST(FuzzRegressions, ASequenceAcrossTheEndOfAGb18030Read)
{
    const qsizetype read = 1 << 16;
    struct Case { const char *name; QByteArray tail; qsizetype inFirstRead; QString field; };
    const std::vector<Case> cases = {
        {.name = "a broken four-byte start, then the last byte", .tail = "\xE5\x38y", .inFirstRead = 2,
         .field = QChar(0xFFFD) + QStringLiteral("8y")},
        {.name = "a two-byte character", .tail = "\xC4\xE3\n\xBA\xC3", .inFirstRead = 1, .field = QStringLiteral("你")},
        {.name = "a four-byte character", .tail = "\x95\x32\x82\x36\n\xBA\xC3", .inFirstRead = 3,
         .field = QStringLiteral("\U00020000")},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QStringLiteral("broken.txt"));
        const qsizetype before = read - c.inFirstRead;
        writeBytes(file, QByteArray(before, 'x') + c.tail);
        QStringList want{QString(before, QLatin1Char('x')) + c.field};
        if (c.tail.contains('\n'))
            want << QStringLiteral("好");
        EXPECT_EQ(readFields(file), want);
    }
}

// corpus/field_reader/utf8_bom_twice.txt: U+FEFF at the start of a later read is a character of the
// text; only one right after the BOM is dropped, as a second BOM.
TEST(FuzzRegressions, AnFeffStartingAReadIsKept)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("feff.txt"));
    const QByteArray bom("\xEF\xBB\xBF");
    writeBytes(file, bom + bom + QByteArray((1 << 16) - 3, 'x') + bom + QStringLiteral("好\r\n").toUtf8());
    EXPECT_EQ(readFields(file), QStringList{QString((1 << 16) - 3, QLatin1Char('x')) + QChar(0xFEFF) + QStringLiteral("好")});
}

// The text handed to the conversion in pieces of `piece` characters, as the fuzz target does.
QStringList convertInPieces(const QString &text, qsizetype piece)
{
    QStringList lines;
    PracticeLineBuilder b([&](const QString &l) { lines << l; });
    for (qsizetype from = 0; from < text.size(); from += piece)
        b.feed(QStringView(text).mid(from, piece));
    lines << b.pending();
    return lines;
}

// corpus/conversion/control_chars.bin
TEST(FuzzRegressions, ConversionKeepsControlCharactersNulToo)
{
    const QString text = QStringLiteral("a") + QChar(0) + QStringLiteral("b\tc\x1F") + QString(40, QChar(u'字'));
    const QString start = QStringLiteral("ａ") + QChar(0) + QStringLiteral("ｂ\tｃ\x1F");
    EXPECT_EQ(convertInPieces(text, 3), (QStringList{start + QString(18, QChar(u'字')), QString(22, QChar(u'字'))}));
}

// corpus/conversion/pair_at_24.bin: U+20000 would take places 24 and 25 of the first line.
TEST(FuzzRegressions, ConversionNeverCutsASurrogatePair)
{
    const QString pair1 = QStringLiteral("\U00020000"), pair2 = QStringLiteral("\U0002A6D6");
    const QString text = QString(23, QChar(u'字')) + pair1 + QString(30, QChar(u'字')) + pair2;
    for (qsizetype piece : {1, 24, 100}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(convertInPieces(text, piece),
                  (QStringList{QString(23, QChar(u'字')), pair1 + QString(22, QChar(u'字')), QString(8, QChar(u'字')) + pair2}));
    }
}

class ConvertedFile : public TutorTest {
protected:
    // Converts `source` (bytes of a text outside 练习文件) and returns the lines the new file reads as.
    QStringList convert(const QByteArray &source)
    {
        QDir().mkpath(path(QStringLiteral("elsewhere")));
        const QString file = path(QStringLiteral("elsewhere/long.txt"));
        writeBytes(file, source);
        messages.answers = {MsgResult::Ok};
        open(file);
        EXPECT_EQ(tutor().exercise().textPath(), practice(QStringLiteral("long.txt")));
        return readFields(practice(QStringLiteral("long.txt")));
    }
};

TEST_F(ConvertedFile, AQuotedFieldOverALineEndStaysOneStream)
{
    const QString x20(20, QChar(u'字'));
    const QStringList lines = convert(gb(QStringLiteral("\"") + x20 + QStringLiteral("\r\n") + x20 + QStringLiteral("\"\r\n")));
    EXPECT_EQ(lines, (QStringList{x20 + x20.left(4), x20.left(16)}));
}

TEST_F(ConvertedFile, ACharacterBeyondUFFFFSurvivesAtALineEnd)
{
    const QString x23(23, QChar(u'字'));
    const QString pair = QStringLiteral("\U00020000");
    EXPECT_EQ(convert(gb(x23 + pair + QStringLiteral("好\r\n"))), (QStringList{x23, pair + QStringLiteral("好")}));
}

// corpus/progress_file/convert_broken_utf16.bin: a lone high surrogate (from a broken UTF-16 text)
// ending a converted line had its replacement written after the line end, so the next line read
// back 25 characters long and the converted file was offered for conversion again.
TEST_F(ConvertedFile, ABrokenSurrogateAtALineEndStaysOnItsLine)
{
    const QString x23(23, QChar(u'字')), x24(24, QChar(u'字'));
    QStringEncoder utf16(QStringConverter::Utf16LE);
    const QStringList lines =
        convert(QByteArray("\xFF\xFE") + utf16.encode(x23 + QChar(0xD800) + x24 + QStringLiteral("字字\r\n")));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], x23) << "a first half never ends a line";
    EXPECT_EQ(lines[1].size(), 24) << "the broken surrogate's replacement starts the line";
    EXPECT_EQ(lines[1].mid(1), x23);
    EXPECT_EQ(lines[2], QStringLiteral("字字字"));
}

} // namespace
} // namespace orvane::test
