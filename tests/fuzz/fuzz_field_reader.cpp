// Any bytes as a practice text: the streaming reader must read every field to the end without a
// fault, and give the same fields as splitting the whole file decoded at once, also when the
// bytes straddle the boundary between two read chunks.
#include <QStringDecoder>
#include <QStringList>

#include "engine/files/readable_file.h"
#include "engine/text/field_reader.h"
#include "engine/text/text_codec.h"
#include "tests/fuzz/fuzz_support.h"

using namespace orvane;

namespace {

constexpr qsizetype kChunk = 1 << 16;   // the reader's read size

// The field rules applied to text decoded in one piece.
QStringList splitFields(const QString &s)
{
    QStringList fields;
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto endLine = [&] {
        if (s.at(i) == u'\r' && i + 1 < n && s.at(i + 1) == u'\n')
            ++i;
        ++i;
    };
    while (i < n) {
        while (i < n && s.at(i) == u' ')
            ++i;
        QString field;
        if (i < n && s.at(i) == u'"') {
            ++i;
            while (i < n && s.at(i) != u'"') {
                if (s.at(i) != u'\r' && s.at(i) != u'\n')
                    field += s.at(i);
                ++i;
            }
            if (i < n)
                ++i;
            while (i < n) {
                if (s.at(i) == u',') { ++i; break; }
                if (s.at(i) == u'\r' || s.at(i) == u'\n') { endLine(); break; }
                ++i;
            }
        } else {
            while (i < n && s.at(i) != u',' && s.at(i) != u'\r' && s.at(i) != u'\n')
                field += s.at(i++);
            if (i < n) {
                if (s.at(i) == u',')
                    ++i;
                else
                    endLine();
            }
        }
        fields << field;
    }
    return fields;
}

QStringList readAll(const QString &path, bool bySink)
{
    FieldReader reader;
    FUZZ_CHECK(reader.open(openReadable(path).device));
    QStringList fields;
    while (!reader.atEnd()) {
        QString field;
        qint64 length;
        if (bySink) {
            length = reader.readField([&](QStringView piece) { field += piece; });
        } else {
            // Keeping part of a field must still report its whole length and keep its start.
            QString head;
            length = reader.readField(&head, 73);
            field = head;
            if (length > 73) {
                FUZZ_CHECK(head.size() == 73);
                field += QStringLiteral("…");   // marks a cut field for the comparison below
            }
        }
        FUZZ_CHECK(length >= 0);
        FUZZ_CHECK(!reader.failed());
        if (bySink)
            FUZZ_CHECK(length == field.size());
        fields << field;
    }
    return fields;
}

QStringList cutLikeReader(const QStringList &fields)
{
    QStringList cut;
    for (const QString &f : fields)
        cut << (f.size() > 73 ? f.left(73) + QStringLiteral("…") : f);
    return cut;
}

// The fields of a whole file decoded in one piece.
QStringList referenceFields(const QByteArray &bytes)
{
    const DetectedEncoding enc = detectTextEncoding(bytes);
    // UTF-8 without carried state: bytes of a broken or unfinished sequence each read as U+FFFD,
    // a U+FEFF right after the BOM is dropped.
    QStringDecoder decoder = enc.encoding == TextEncoding::Utf8
                                 ? QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless)
                                 : QStringDecoder(decoderName(enc.encoding));
    return splitFields(decoder.decode(QByteArrayView(bytes).sliced(enc.bomLength)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const DetectedEncoding enc = detectTextEncoding(bytes);
    const QStringList expected = referenceFields(bytes);

    const QString path = fuzz::scratchPath(QStringLiteral("练习.txt"));
    fuzz::writeFile(path, bytes);
    FUZZ_CHECK(readAll(path, true) == expected);
    FUZZ_CHECK(readAll(path, false) == cutLikeReader(expected));

    // The same bytes behind a first line of filler, placed so that a read chunk ends inside them.
    const QByteArray rest = bytes.mid(enc.bomLength);
    const qsizetype cutAt = rest.isEmpty() ? 0 : qsizetype(data[size - 1]) % (rest.size() + 1);
    const bool utf16 = enc.encoding == TextEncoding::Utf16LE || enc.encoding == TextEncoding::Utf16BE;
    const qsizetype fillerBytes = kChunk - enc.bomLength - cutAt;
    const qsizetype fillerChars = utf16 ? fillerBytes / 2 - 1 : fillerBytes - 1;
    const QString filler(fillerChars, QLatin1Char('x'));
    QByteArray padded = bytes.left(enc.bomLength);
    if (utf16) {
        QStringEncoder enc16(enc.encoding == TextEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                                    : QStringConverter::Utf16BE);
        padded += enc16.encode(filler + QLatin1Char('\n'));
    } else {
        padded += filler.toLatin1() + '\n';
    }
    padded += rest;
    fuzz::writeFile(path, padded);
    // Without a BOM, ASCII filler cannot change which encoding the file is read in.
    FUZZ_CHECK(detectTextEncoding(padded).encoding == enc.encoding);
    const QStringList paddedFields = readAll(path, true);
    FUZZ_CHECK(paddedFields == referenceFields(padded));
    FUZZ_CHECK(paddedFields.value(0) == filler);
    return 0;
}
