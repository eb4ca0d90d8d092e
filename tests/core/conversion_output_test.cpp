// The bytes of a converted practice file, pinned against a straightforward reading: the whole text
// decoded at once, split into fields, cut into lines and encoded with its line ends in one go.
// The reader and writer stream in 64 KB pieces; the cases put every kind of sequence on those edges.
#include <QStringDecoder>
#include <QTemporaryDir>

#include "engine/sources/practice_conversion.h"
#include "engine/text/practice_format.h"
#include "engine/text/text_codec.h"
#include "tests/common/tutor_fixture.h"

namespace orvane::test {
namespace {

constexpr qsizetype kReadSize = 1 << 16;   // what the reader takes from the file at a time

// Reference decoding of the whole text at once. The encoding is detected on all the bytes and the
// BOM is cut off; GB18030 goes through the program's own decoder and any other encoding through
// QStringDecoder.
QString decodeWhole(const QByteArray &bytes)
{
    const DetectedEncoding detected = detectTextEncoding(bytes);
    const QByteArrayView body = QByteArrayView(bytes).sliced(detected.bomLength);
    if (detected.encoding == TextEncoding::Gb18030)
        return fromGb18030(body);
    return QStringDecoder(decoderName(detected.encoding)).decode(body);
}

// Reference field splitter. Leading blanks are skipped. A quoted field runs to the next quote,
// dropping CR and LF inside it, and whatever follows the closing quote up to a comma or line end
// is thrown away. An unquoted field runs to a comma or line end. For example, ~x,"引,号" 尾。！ gives
// the fields ~x and 引,号.
QStringList splitFields(const QString &text)
{
    QStringList fields;
    const qsizetype n = text.size();
    auto isLineEnd = [](QChar c) { return c == u'\r' || c == u'\n'; };
    qsizetype i = 0;
    // Consumes the comma or line end that ended a field; a CR directly followed by LF counts as
    // one separator.
    auto skipLineEnd = [&] {
        const QChar c = text.at(i++);
        if (c == u'\r' && i < n && text.at(i) == u'\n')
            ++i;
    };
    while (i < n) {
        QString field;
        while (i < n && text.at(i) == u' ')
            ++i;
        if (i < n && text.at(i) == u'"') {
            for (++i; i < n && text.at(i) != u'"'; ++i)
                if (!isLineEnd(text.at(i)))
                    field += text.at(i);
            if (i < n)
                ++i;
            while (i < n && text.at(i) != u',' && !isLineEnd(text.at(i)))
                ++i;
        } else {
            while (i < n && text.at(i) != u',' && !isLineEnd(text.at(i)))
                field += text.at(i++);
        }
        // When text remains, the character at i is a comma or a line end, because both inner loops
        // stop only there.
        if (i < n)
            skipLineEnd();
        fields << field;
    }
    return fields;
}

// Reference output. Fields are joined with no separator and cut into lines of kLineLength
// characters, each ended by CR LF. Left-out characters are dropped, and characters kept off a line
// start are skipped while the line is empty. A high surrogate that would take a line's last place
// starts a new line first. The final endLine always runs, so empty input gives one CR LF.
QByteArray referenceConversion(const QByteArray &source)
{
    QString out, line;
    auto endLine = [&] {
        out += line + QStringLiteral("\r\n");
        line.clear();
    };
    for (const QString &field : splitFields(decodeWhole(source))) {
        for (QChar c : field) {
            if (leftOut(c))
                continue;
            const QChar shown = toPracticeChar(c);
            if (line.isEmpty() && keptOffLineStart(shown))
                continue;
            if (shown.isHighSurrogate() && line.size() == kLineLength - 1)
                endLine();
            line += shown;
            if (line.size() == kLineLength)
                endLine();
        }
    }
    endLine();
    return toGb18030(out);
}

QByteArray gb(const QString &text) { return toGb18030(text); }
QByteArray utf8(const QString &text) { return QStringEncoder(QStringConverter::Utf8).encode(text); }

// `filler` repeated to exactly `size` bytes (cut in the middle of a character where it falls).
QByteArray padTo(qsizetype size, const QByteArray &filler)
{
    QByteArray bytes;
    while (bytes.size() < size)
        bytes += filler;
    bytes.truncate(size);
    return bytes;
}

// Bytes drawn mostly from GB18030 lead bytes, digits and line ends, so that whole, broken and
// unfinished sequences of every length meet the read edges.
QByteArray scrambled(qsizetype size, quint32 seed)
{
    // A fixed 21-byte alphabet; the explicit length keeps its bytes from being cut short at a NUL.
    static const QByteArray alphabet("\x81\x95\xB0\xCE\xD2\xFE\x30\x32\x36\x39\x40\x7F\xA1\x80\xFF\r\n, \"a", 21);
    QByteArray bytes(size, '\0');
    for (char &b : bytes) {
        // A linear congruential step, so the same seed always yields the same bytes.
        seed = seed * 1664525u + 1013904223u;
        // The upper bits are used because the low bits of such a generator repeat with short
        // periods.
        b = alphabet.at((seed >> 16) % alphabet.size());
    }
    return bytes;
}

QByteArray utf16(const QString &text, QStringConverter::Encoding order, const QByteArray &bom)
{
    return bom + QStringEncoder(order).encode(text);
}

TEST(ConversionOutput, MatchesTheWholeTextReading)
{
    const QString poem = QStringLiteral("床前明月光，疑是地上霜。举头望明月，低头思故乡。");
    const QString mixed = QStringLiteral("  他说：“Wubi 86, it's \"fine\"!” 𠀀我们 ~x,\"引,号\" 尾。！");
    // Unpaired surrogates: two high surrogates in a row and a low surrogate after an ordinary
    // character.
    const QString lone = QString(QChar(0xD800)) + QChar(0xD800) + QStringLiteral("字") + QChar(0xDC00);
    const QByteArray fourByte("\x95\x32\x82\x36", 4);   // U+20000
    // 25 characters of two bytes each in GB18030, so a 50-byte run of whole characters.
    const QByteArray gbLine = gb(QStringLiteral("我们") + QString(23, QChar(u'字')));

    struct Case { std::string name; QByteArray bytes; };
    std::vector<Case> cases = {
        {.name = "empty", .bytes = QByteArray()},
        {.name = "GBK lines, CR LF", .bytes = gb(crlf({poem, mixed, QString(), QStringLiteral("，。起首")}))},
        {.name = "GBK with LF and CR", .bytes = gb(poem + u'\n' + mixed + u'\r' + poem + u'\r')},
        {.name = "UTF-8", .bytes = utf8(crlf({poem, mixed}))},
        {.name = "UTF-8 with BOM, two BOMs", .bytes = "\xEF\xBB\xBF" + utf8(QChar(0xFEFF) + poem + u'\n' + mixed)},
        {.name = "UTF-16LE with BOM, lone surrogates",
         .bytes = utf16(crlf({poem, QString(22, QChar(u'字')) + lone, lone, mixed + lone}), QStringConverter::Utf16LE,
                        "\xFF\xFE")},
        {.name = "UTF-16BE with BOM", .bytes = utf16(crlf({mixed, poem}), QStringConverter::Utf16BE, "\xFE\xFF")},
        {.name = "half-width characters", .bytes = [] {
             // Every printable ASCII character from blank to tilde, including the comma and quote
             // that split fields, on two lines.
             QByteArray all;
             for (char c = 0x20; c < 0x7F; ++c)
                 all += c;
             return all + "\r\n" + all;
         }()},
        {.name = "beyond the BMP at the end of a line",
         .bytes = gb(QString(22, QChar(u'字'))) + fourByte + fourByte + gb(QString(21, QChar(u'字'))) + fourByte
                      + fourByte},
        {.name = "a 300 KB line of GBK", .bytes = padTo(300000, gb(mixed + poem))},
        {.name = "300 KB of scrambled GB18030", .bytes = scrambled(300000, 7)},
        {.name = "300 KB of scrambled bytes after a UTF-8 BOM", .bytes = "\xEF\xBB\xBF" + scrambled(300000, 11)},
        {.name = "GBK lines over three reads", .bytes = padTo(3 * kReadSize + 100, gbLine + "\r\n")},
        {.name = "CR at the end of a read, LF at the start of the next",
         .bytes = padTo(kReadSize - 1, gbLine) + "\r\n" + gbLine},
    };
    // Each sequence that can be split, at each place, across the edge of the first read.
    struct Split { std::string name; QByteArray sequence; QByteArray prefix = {}; QByteArray filler = {}; };
    const std::vector<Split> splits = {
        {.name = "GB18030 four bytes", .sequence = fourByte, .filler = gbLine},
        {.name = "GBK two bytes", .sequence = gb(QStringLiteral("我")), .filler = gbLine},
        {.name = "GB18030 lead and a line end", .sequence = "\x81\r\n", .filler = gbLine},
        {.name = "GB18030 lead, digit and a blank", .sequence = "\x81\x30 a", .filler = gbLine},
        {.name = "GB18030 lead, digit, lead and a letter", .sequence = "\x81\x30\x81z", .filler = gbLine},
        {.name = "UTF-8 three bytes", .sequence = utf8(QStringLiteral("我")), .prefix = "\xEF\xBB\xBF", .filler = utf8(poem)},
        {.name = "UTF-8 four bytes", .sequence = utf8(QStringLiteral("𠀀")), .prefix = "\xEF\xBB\xBF", .filler = utf8(poem)},
        {.name = "UTF-8 broken lead", .sequence = "\xE3\x80\r\n", .prefix = "\xEF\xBB\xBF", .filler = utf8(poem)},
        {.name = "UTF-16LE pair", .sequence = QByteArray("\x40\xD8\x00\xDC", 4), .prefix = "\xFF\xFE", .filler = QByteArray("\x57\x5B", 2)},
    };
    for (const Split &s : splits) {
        for (qsizetype before = 1; before < s.sequence.size(); ++before) {
            // Puts kReadSize - before bytes of filler after the prefix, then the sequence. With no
            // prefix and before = 1, the sequence starts at byte 65535, so its first byte ends the
            // first read and the rest begin the next.
            const QByteArray head = s.prefix + padTo(kReadSize - before, s.filler);
            cases.push_back({.name = s.name + (", " + std::to_string(before)) + " before the edge", .bytes = head + s.sequence + s.filler + s.sequence});
        }
    }

    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.txt")), target = dir.filePath(QStringLiteral("t.txt"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(source, c.bytes);
        EXPECT_EQ(convertToPracticeFile(source, target), ConversionOutcome::Converted);
        const QByteArray converted = readBytes(target), expected = referenceConversion(c.bytes);
        // The sizes are checked first so that a length mismatch gives a short message instead of
        // two dumped arrays of up to 300 KB.
        EXPECT_EQ(converted.size(), expected.size());
        // The four-iterator std::mismatch stops at the shorter array, so the reported offset holds
        // even when the lengths differ.
        EXPECT_TRUE(converted == expected) << "first difference at byte "
            << std::mismatch(converted.begin(), converted.end(), expected.begin(), expected.end()).first - converted.begin();
    }
}

} // namespace
} // namespace orvane::test
