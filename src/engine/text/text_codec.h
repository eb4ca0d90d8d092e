#pragma once
// How practice texts and configuration files are decoded and written.
// Reading: a BOM selects UTF-8 or UTF-16; otherwise valid UTF-8 holding non-ASCII bytes is UTF-8;
// everything else is GB18030, a superset of GBK. Writing: GB18030 with CR LF.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringView>

namespace orvane {

enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Gb18030 };

struct DetectedEncoding {
    TextEncoding encoding = TextEncoding::Gb18030;
    int bomLength = 0;
};

// Reads the device through from its current position and rewinds it to 0.
DetectedEncoding detectTextEncoding(QIODevice &device);

// Decides from a whole buffer (the same rule, for small files read at once).
DetectedEncoding detectTextEncoding(const QByteArray &bytes);

const char *decoderName(TextEncoding encoding);

// GB18030 as Qt's converter gives it. A Qt without one (Qt for Windows has no ICU) goes through tables
// read from that converter when the program was built (gb18030_tables.h): the same bytes either way.
// Each call starts afresh; an unfinished sequence or a first half of a pair at the end gives nothing.
QByteArray toGb18030(QStringView text);
QString fromGb18030(QByteArrayView bytes);

// One line as written to a text file: GB18030 bytes followed by CR LF.
QByteArray encodeLine(QStringView line);

// GB18030 encoding of long texts. Characters of the BMP go through a table that toGb18030 fills
// once per run; surrogates, paired or broken, go through toGb18030 itself: the bytes are its own.
class Gb18030Encoder {
public:
    qsizetype requiredSpace(qsizetype length) const { return 4 * length + 4; }
    // Writes the bytes of `text` from `out` on and returns the end. `text` must not end in a surrogate.
    char *appendToBuffer(char *out, QStringView text);
};

// True for a byte that GB18030 never puts after the first byte of a sequence: wherever it
// stands, the sequence it belongs to ends with it.
inline bool endsGb18030Sequence(unsigned char b)
{
    return !(b >= 0x81 && b <= 0xFE) && !(b >= 0x30 && b <= 0x39);
}

// GB18030 decoding without state, for bytes that start with a sequence. ASCII and two-byte
// characters go through a table that fromGb18030 fills once per run; anything else, up to the next
// byte that ends a sequence, through fromGb18030 itself: the characters are its own.
class Gb18030Decoder {
public:
    qsizetype requiredSpace(qsizetype length) const { return 2 * length; }
    QChar *appendToBuffer(QChar *out, QByteArrayView bytes);
};

} // namespace orvane
