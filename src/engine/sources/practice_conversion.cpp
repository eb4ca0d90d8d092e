#include "engine/sources/practice_conversion.h"

#include "engine/files/readable_file.h"
#include "engine/text/field_reader.h"
#include "engine/text/line_writer.h"
#include "engine/text/practice_format.h"

namespace orvane {

ConversionOutcome convertToPracticeFile(const QString &source, const QString &target)
{
    LineWriter writer;
    if (!writer.open(target))
        return ConversionOutcome::CannotCreate;
    FieldReader reader;
    if (!reader.open(openReadable(source).device)) {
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
