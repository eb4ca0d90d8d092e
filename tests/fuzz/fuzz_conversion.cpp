// Any text through the conversion into practice lines, first by the line builder fed in pieces, then
// as a whole file by convertToPracticeFile. Checked: no line longer than 24 characters and every
// line but the last full (one shorter only where a character beyond U+FFFF would not fit); nothing
// lost or reordered but the quote marks and the punctuation dropped at line starts; no surrogate
// pair cut in two; the converted file reads back as the builder's lines of the text its source
// reads as, and the source is left as it was.
#include <QStringList>

#include "engine/files/readable_file.h"
#include "engine/text/field_reader.h"
#include "engine/sources/practice_conversion.h"
#include "engine/text/practice_format.h"
#include "engine/text/text_codec.h"
#include "tests/fuzz/fuzz_support.h"

using namespace orvane;

namespace {

bool hasLoneSurrogate(const QString &s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
        else if (s.at(i).isSurrogate())
            return true;
    }
    return false;
}

// The practice lines of `text` (which holds no line end), the last one included.
void checkLines(const QString &text, const QStringList &lines)
{
    FUZZ_CHECK(!lines.isEmpty());

    // Shape of the lines.
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QString &line = lines.at(k);
        FUZZ_CHECK(line.size() <= kLineLength);
        const bool last = k + 1 == lines.size();
        if (!last) {
            const QString &next = lines.at(k + 1);
            if (line.size() != kLineLength) {
                FUZZ_CHECK(line.size() == kLineLength - 1);
                FUZZ_CHECK(!next.isEmpty() && next.at(0).isHighSurrogate());   // moved on whole, or alone
            }
            FUZZ_CHECK(!(line.back().isHighSurrogate() && !next.isEmpty() && next.front().isLowSurrogate()));
        } else {
            FUZZ_CHECK(line.size() < kLineLength);
        }
    }

    // Every converted character is in the lines, in order; only line-start punctuation is missing.
    qsizetype k = 0, p = 0;
    for (QChar c : text) {
        if (c == u'"' || c == u'\'' || c == QChar(0xFF07))
            continue;
        const QChar out = toPracticeChar(c);
        if (p == 0 && keptOffLineStart(out))
            continue;
        FUZZ_CHECK(k < lines.size() && p < lines.at(k).size() && lines.at(k).at(p) == out);
        if (++p == lines.at(k).size() && k + 1 < lines.size()) {
            ++k;
            p = 0;
        }
    }
    FUZZ_CHECK(k == lines.size() - 1 && p == lines.back().size());
}

// The lines the builder gives for `text` fed in pieces of `piece`, the last one included.
QStringList buildLines(const QString &text, qsizetype piece)
{
    QStringList lines;
    PracticeLineBuilder builder([&](const QString &line) { lines << line; });
    for (qsizetype from = 0; from < text.size(); from += piece)
        builder.feed(QStringView(text).mid(from, piece));
    lines << builder.pending();
    return lines;
}

QStringList readFields(const QString &path)
{
    FieldReader reader;
    FUZZ_CHECK(reader.open(openReadable(path).device));
    QStringList fields;
    while (!reader.atEnd()) {
        QString field;
        FUZZ_CHECK(reader.readField(&field) >= 0);
        fields << field;
    }
    return fields;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // First byte: how the text is handed to the builder in pieces (as fields and read chunks cut it).
    const qsizetype piece = 1 + data[0] % 31;
    QString units, text;
    for (size_t i = 1; i + 1 < size; i += 2) {
        const char16_t u = char16_t(data[i] | (data[i + 1] << 8));
        units += QChar(u);
        if (u != u'\r' && u != u'\n')   // a field never holds a line end
            text += QChar(u);
    }

    checkLines(text, buildLines(text, piece));

    // The same code units as a UTF-16 file, converted whole: the fields it reads as go through
    // the builder and out to the practice file.
    const QString source = fuzz::scratchPath(QStringLiteral("原文.txt"));
    const QString target = fuzz::scratchPath(QStringLiteral("转换.txt"));
    const QByteArray sourceBytes =
        QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(units.utf16()), units.size() * 2);
    fuzz::writeFile(source, sourceBytes);
    QFile::remove(target);
    FUZZ_CHECK(convertToPracticeFile(source, target) == ConversionOutcome::Converted);
    FUZZ_CHECK(fuzz::readFile(source) == sourceBytes);
    // Not compared: text with broken surrogates, which no encoding writes faithfully, and a file so
    // short that its GB18030 bytes happen to form valid UTF-8, which the reader then takes for UTF-8
    // (a known limit of telling the two apart).
    const QString fed = readFields(source).join(QString());
    if (hasLoneSurrogate(fed) || detectTextEncoding(fuzz::readFile(target)).encoding == TextEncoding::Utf8)
        return 0;
    FUZZ_CHECK(readFields(target) == buildLines(fed, kLineLength));
    return 0;
}
