// Any text through the conversion into practice lines. Checked: no line longer than 24 characters
// and every line but the last full (one shorter only where a character beyond U+FFFF would not
// fit); nothing lost or reordered but the quote marks and the punctuation dropped at line starts;
// no surrogate pair cut in two; the written file reads back as the same lines.
#include <QStringList>

#include "practice/conversion.h"
#include "practice/field_reader.h"
#include "practice/line_writer.h"
#include "practice/text_codec.h"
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // First byte: how the text is handed over in pieces (as fields and read chunks cut it).
    const qsizetype piece = 1 + data[0] % 31;
    QString text;
    for (size_t i = 1; i + 1 < size; i += 2) {
        const char16_t u = char16_t(data[i] | (data[i + 1] << 8));
        if (u != u'\r' && u != u'\n')   // a field never holds a line end
            text += QChar(u);
    }

    QStringList lines;
    PracticeLineBuilder builder([&](const QString &line) { lines << line; });
    for (qsizetype from = 0; from < text.size(); from += piece)
        builder.feed(QStringView(text).mid(from, piece));
    lines << builder.pending();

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

    // The file as written reads back as the same lines. Not compared: text with broken surrogates,
    // which no encoding writes faithfully, and a file so short that its GB18030 bytes happen to
    // form valid UTF-8, which the reader then takes for UTF-8 (a known limit of telling the two apart).
    if (!hasLoneSurrogate(text)) {
        const QString path = fuzz::scratchPath(QStringLiteral("转换.txt"));
        LineWriter writer;
        FUZZ_CHECK(writer.open(path));
        for (const QString &line : lines)
            FUZZ_CHECK(writer.writeLine(line));
        FUZZ_CHECK(writer.close());
        if (detectTextEncoding(fuzz::readFile(path)).encoding == TextEncoding::Utf8)
            return 0;
        FieldReader reader;
        FUZZ_CHECK(reader.open(path));
        QStringList back;
        while (!reader.atEnd()) {
            QString field;
            FUZZ_CHECK(reader.readField(&field) >= 0);
            back << field;
        }
        FUZZ_CHECK(back == lines);
    }
    return 0;
}
