#pragma once
// GB18030 through tables, for Qt builds without ICU (Qt for Windows converts only the Unicode encodings
// and the system's code page). The tables are read from Qt's own converter (ICU) on the machine that
// builds the program, so that the bytes and characters are the same as that converter's, broken input
// included:
//   - a two-byte sequence and a four-byte sequence of the BMP decode through the tables; a four-byte
//     sequence from 90 30 81 30 on is U+10000 onwards, in order, up to U+10FFFF;
//   - 80 and FF, a four-byte sequence that names nothing and a first byte whose next byte cannot follow
//     it give U+FFFD; the next byte is read again unless it is FF; an unfinished sequence at the end
//     gives nothing;
//   - a surrogate that is not half of a pair encodes as 1A, except a first half at the very end, which
//     gives nothing.
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace orvane {

class Gb18030Tables {
public:
    // Read from Qt's GB18030 converter; nothing when this Qt has none.
    static std::optional<Gb18030Tables> fromConverter();
    // Read back from what toBytes() wrote; nothing when the bytes are not such tables.
    static std::optional<Gb18030Tables> fromBytes(QByteArrayView bytes);
    QByteArray toBytes() const;

    QString decode(QByteArrayView bytes) const;
    QByteArray encode(QStringView text) const;

private:
    void indexBmp();

    std::vector<char16_t> pairs_;      // lead 81-FE by second byte 40-FE; 0: no character
    std::vector<char16_t> fourBytes_;  // 81 30 81 30 onwards, in order, to the end of the BMP
    std::vector<quint32> bmp_;         // each BMP character's bytes, packed in writing order; 0: none
};

} // namespace orvane
