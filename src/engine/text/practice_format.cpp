#include "engine/text/practice_format.h"

#include "engine/text/field_reader.h"
#include "engine/text/line_writer.h"

namespace orvane {

bool leftOut(QChar c)
{
    return c == u'"' || c == u'\'' || c == QChar(0xFF07);
}

QChar toPracticeChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u' ')
        return QChar(0x3000);
    if (u >= 0x21 && u <= 0x7E)
        return QChar(char16_t(u + 0xFEE0));
    return c;
}

bool keptOffLineStart(QChar c)
{
    static const QString marks = QStringLiteral("，。？、；：”｝］～！’…》");
    return marks.contains(c);
}

void PracticeLineBuilder::feed(QStringView text)
{
    for (QChar c : text) {
        if (leftOut(c))
            continue;   // tested apart: U+0000 is a character like any other and stays
        const QChar out = toPracticeChar(c);
        if (line_.isEmpty() && keptOffLineStart(out))
            continue;
        if (out.isHighSurrogate() && line_.size() == kLineLength - 1) {
            // A character beyond the BMP is never cut in two: it starts the next line whole.
            onFullLine_(line_);
            line_.clear();
        }
        line_.append(out);
        if (line_.size() == kLineLength) {
            onFullLine_(line_);
            line_.clear();
        }
    }
}

ConversionOutcome convertToPracticeFile(const QString &source, const QString &target)
{
    LineWriter writer;
    if (!writer.open(target))
        return ConversionOutcome::CannotCreate;
    FieldReader reader;
    if (!reader.open(source)) {
        writer.discard();
        return ConversionOutcome::CannotOpen;
    }
    PracticeLineBuilder builder([&writer](const QString &line) { writer.writeLine(line); });
    while (!reader.atEnd())
        reader.readField([&](QStringView piece) { builder.feed(piece); });
    writer.writeLine(builder.pending());
    if (reader.failed()) {
        writer.discard();
        return ConversionOutcome::ReadFailed;
    }
    return writer.close() ? ConversionOutcome::Converted : ConversionOutcome::WriteFailed;
}

} // namespace orvane
