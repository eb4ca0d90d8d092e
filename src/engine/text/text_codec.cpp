/*
 * Decides how a text file is encoded, and converts text to and from GB18030. Detection takes a BOM
 * when there is one; otherwise the bytes go through an incremental UTF-8 check, and anything that
 * fails it is GB18030. toGb18030 and fromGb18030 use Qt's converter, or built-in tables when Qt
 * has no GB18030, and each call starts without state. The stream encoder and decoder keep
 * per-character tables. Each table is built once per run by passing every BMP character, or every
 * two-byte sequence, through those two functions. Anything a table lacks goes back to the
 * functions, so the output matches theirs.
 */
#include "engine/text/text_codec.h"

#include "engine/text/gb18030_tables.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#ifdef ORVANE_GB18030_TABLES
// Resources of a static library are registered by name, outside any namespace.
static void initGb18030Resource() { Q_INIT_RESOURCE(gb18030); }
#endif

namespace orvane {
namespace {

// Incremental UTF-8 check: well-formed sequences only (no overlongs, surrogates or values past U+10FFFF).
class Utf8Validator {
public:
    // Carries an unfinished sequence across calls in need_, lo_ and hi_, so a character split
    // between two chunks is still checked. Example: E0 followed by 80 fails, because after E0 only
    // A0..BF may follow.
    void feed(const char *data, qsizetype size)
    {
        // Once a byte fails, nothing later can make the input UTF-8, so the rest is skipped.
        for (qsizetype i = 0; i < size && valid_; ++i) {
            const auto b = static_cast<unsigned char>(data[i]);
            if (need_ == 0) {
                if (b < 0x80)
                    continue;
                nonAscii_ = true;
                // The lead byte sets how many continuation bytes follow and the range the first of
                // them must fall in. C0, C1 and F5..FF never start a sequence.
                if (b >= 0xC2 && b <= 0xDF) { need_ = 1; lo_ = 0x80; hi_ = 0xBF; }
                else if (b == 0xE0) { need_ = 2; lo_ = 0xA0; hi_ = 0xBF; }
                else if (b == 0xED) { need_ = 2; lo_ = 0x80; hi_ = 0x9F; }
                else if (b >= 0xE1 && b <= 0xEF) { need_ = 2; lo_ = 0x80; hi_ = 0xBF; }
                else if (b == 0xF0) { need_ = 3; lo_ = 0x90; hi_ = 0xBF; }
                else if (b >= 0xF1 && b <= 0xF3) { need_ = 3; lo_ = 0x80; hi_ = 0xBF; }
                else if (b == 0xF4) { need_ = 3; lo_ = 0x80; hi_ = 0x8F; }
                else valid_ = false;
            } else {
                if (b < lo_ || b > hi_) { valid_ = false; break; }
                // Only the first continuation byte has a narrowed range; the later ones may be
                // anything in 80..BF.
                lo_ = 0x80; hi_ = 0xBF;
                --need_;
            }
        }
    }
    // Pure ASCII is not reported as UTF-8, and neither is input that ends inside a sequence; both
    // then count as GB18030.
    bool isUtf8() const { return valid_ && need_ == 0 && nonAscii_; }
    bool stillValid() const { return valid_; }

private:
    // Continuation bytes still owed by the current sequence; 0 between characters.
    int need_ = 0;
    unsigned char lo_ = 0x80, hi_ = 0xBF;
    bool valid_ = true;
    bool nonAscii_ = false;
};

// When no BOM matches, sets *found to false and returns the default: GB18030 with no BOM. head may
// be shorter than three bytes.
DetectedEncoding fromBom(const QByteArray &head, bool *found)
{
    *found = true;
    if (head.startsWith("\xEF\xBB\xBF"))
        return {TextEncoding::Utf8, 3};
    if (head.startsWith("\xFF\xFE"))
        return {TextEncoding::Utf16LE, 2};
    if (head.startsWith("\xFE\xFF"))
        return {TextEncoding::Utf16BE, 2};
    *found = false;
    return {};
}

// The GB18030 bytes of each BMP character that is not a surrogate, in the order they are written,
// packed into one word; a character with no entry (0) goes through the encoder.
using Gb18030Table = std::array<quint32, 0x10000>;

std::unique_ptr<Gb18030Table> readGb18030Table()
{
    auto table = std::make_unique<Gb18030Table>();
    table->fill(0);
    QString all;
    all.reserve(0x10000 - 0x800);
    // This gives 63488 characters, because the 2048 surrogates cannot be encoded on their own.
    for (char32_t c = 0; c < 0x10000; ++c)
        if (!QChar::isSurrogate(c))
            all.append(QChar(char16_t(c)));
    // One encoder call covers the whole BMP instead of one call per character.
    const QByteArray bytes = toGb18030(all);
    // Every character gives one byte below 0x80, four bytes when its second is a digit, else two.
    qsizetype at = 0;
    for (QChar c : std::as_const(all)) {
        // Running out of bytes early keeps the entries filled so far and leaves the rest 0.
        if (at >= bytes.size())
            return table;
        const auto first = static_cast<unsigned char>(bytes[at]);
        const qsizetype length = first < 0x80 ? 1
            : at + 1 < bytes.size() && bytes[at + 1] >= '0' && bytes[at + 1] <= '9' ? 4 : 2;
        if (at + length > bytes.size())
            return table;
        quint32 packed = 0;
        // The bytes go into the word in memory order, and unused bytes stay 0; gb18030Length and
        // the encoder read them back the same way.
        std::memcpy(&packed, bytes.constData() + at, length);
        (*table)[c.unicode()] = packed;
        at += length;
    }
    if (at != bytes.size())
        table->fill(0);   // the bytes do not split as expected: everything goes through the encoder
    return table;
}

const Gb18030Table &gb18030Table()
{
    // Built on first use; C++ runs the initialisation of a local static once, even with several
    // threads.
    static const std::unique_ptr<Gb18030Table> table = readGb18030Table();
    return *table;
}

qsizetype gb18030Length(quint32 packed)
{
    unsigned char bytes[4];
    std::memcpy(bytes, &packed, 4);
    // Uses the same split as readGb18030Table: an ASCII first byte gives 1, a digit second byte
    // gives 4, anything else gives 2.
    return bytes[0] < 0x80 ? 1 : bytes[1] >= '0' && bytes[1] <= '9' ? 4 : 2;
}

// The character of each two-byte GB18030 sequence, lead 0x81-0xFE by second byte 0x40-0xFE; 0 where
// the decoder gives something else than one character of the BMP (it then decodes it itself).
constexpr int kSecondBytes = 0xFF - 0x40;
using Gb18030PairTable = std::array<char16_t, 126 * kSecondBytes>;

char16_t decodedAlone(QStringView decoded)
{
    // Rejects an empty result, several characters, a surrogate and the U+FFFD replacement, so an
    // entry of 0 always means the decoder must be asked.
    const bool one = decoded.size() == 1 && !decoded.front().isSurrogate() && decoded.front() != QChar(0xFFFD);
    return one ? decoded.front().unicode() : 0;
}

std::unique_ptr<Gb18030PairTable> readGb18030PairTable()
{
    auto table = std::make_unique<Gb18030PairTable>();
    table->fill(0);
    QByteArray ascii(0x80, '\0');
    for (int b = 0; b < 0x80; ++b)
        ascii[b] = char(b);
    // The decoder's direct ASCII path is only correct if every byte below 0x80 decodes to itself,
    // so that is checked first.
    const QString asciiDecoded = fromGb18030(ascii);
    for (int b = 0; b < 0x80; ++b)
        if (asciiDecoded.size() != 0x80 || asciiDecoded.at(b).unicode() != b)
            return nullptr;   // not ASCII below 0x80: everything goes through the decoder
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        QByteArray row;
        for (int second = 0x40; second <= 0xFE; ++second)
            if (second != 0x7F)
                row.append(char(lead)).append(char(second));
        // The row's 190 pairs (second byte 0x40..0xFE, without 0x7F) are decoded in a single call.
        const QString decoded = fromGb18030(row);
        // If the row yields exactly one usable character per pair, the k-th character belongs to
        // the k-th pair. Otherwise the positions cannot be matched up, and each pair is decoded
        // alone.
        const bool oneEach = decoded.size() == row.size() / 2
            && std::none_of(decoded.begin(), decoded.end(), [](QChar c) { return decodedAlone(QStringView(&c, 1)) == 0; });
        for (int second = 0x40, k = 0; second <= 0xFE; ++second) {
            if (second == 0x7F)
                continue;
            // Example: lead 0x82 with second byte 0x41 gives 1 * 191 + 1 = 192. The 0x7F column is
            // kept in the layout but stays 0.
            const qsizetype at = (lead - 0x81) * kSecondBytes + (second - 0x40);
            (*table)[at] = oneEach ? decoded.at(k).unicode() : decodedAlone(QString(fromGb18030(row.mid(2 * k, 2))));
            ++k;
        }
    }
    return table;
}

const Gb18030PairTable *gb18030PairTable()
{
    static const std::unique_ptr<Gb18030PairTable> table = readGb18030PairTable();
    return table.get();
}

// The tables the Windows build carries, read from Qt's converter on the machine that built it.
const Gb18030Tables *builtInTables()
{
#ifdef ORVANE_GB18030_TABLES
    static const std::optional<Gb18030Tables> tables = [] {
        // A static library's resources must be registered before the file can be opened.
        initGb18030Resource();
        QFile file(QStringLiteral(":/gb18030/gb18030.tables"));
        // If the resource is missing or unreadable, there are no tables and the Qt converter is
        // used.
        return file.open(QIODevice::ReadOnly) ? Gb18030Tables::fromBytes(file.readAll()) : std::nullopt;
    }();
    return tables ? &*tables : nullptr;
#else
    return nullptr;
#endif
}

bool qtHasGb18030()
{
    // Asked once per run and then cached.
    static const bool has = QStringDecoder("GB18030").isValid();
    return has;
}

} // namespace

QByteArray toGb18030(QStringView text)
{
    // The tables are used only when Qt lacks GB18030 and the resource loaded.
    if (!qtHasGb18030())
        if (const Gb18030Tables *tables = builtInTables())
            return tables->encode(text);
    return QStringEncoder("GB18030", QStringConverter::Flag::Stateless).encode(text);
}

QString fromGb18030(QByteArrayView bytes)
{
    if (!qtHasGb18030())
        if (const Gb18030Tables *tables = builtInTables())
            return tables->decode(bytes);
    return QStringDecoder("GB18030", QStringConverter::Flag::Stateless).decode(bytes);
}

QChar *Gb18030Decoder::appendToBuffer(QChar *out, QByteArrayView bytes)
{
    const Gb18030PairTable *table = gb18030PairTable();
    auto decodeAlone = [](QChar *to, QByteArrayView piece) {
        const QString decoded = fromGb18030(piece);
        std::copy(decoded.begin(), decoded.end(), to);
        return to + decoded.size();
    };
    // Without a pair table, the whole input is decoded in one call.
    if (!table)
        return decodeAlone(out, bytes);
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data()), *end = b + bytes.size();
    auto pairAt = [&](const unsigned char *p) -> char16_t {
        // Returns 0 for a byte that is not a lead, for a lead at the very end (end is tested
        // before p[1] is read), for a second byte outside 0x40..0xFE, and for a pair whose entry
        // is 0, which includes every 0x7F second byte.
        if (*p < 0x81 || *p > 0xFE || p + 1 == end || p[1] < 0x40 || p[1] == 0xFF)
            return 0;
        return (*table)[(*p - 0x81) * kSecondBytes + (p[1] - 0x40)];
    };
    while (b < end) {
        if (*b < 0x80) {
            *out++ = QChar(char16_t(*b++));
            continue;
        }
        if (const char16_t c = pairAt(b)) {
            *out++ = QChar(c);
            b += 2;
            continue;
        }
        // Anything else is decoded as one span: a four-byte sequence, an unmapped pair or a stray
        // byte. The span runs up to and including the next byte that ends a sequence, or to the
        // end of the input.
        const unsigned char *from = b;
        while (b < end && !endsGb18030Sequence(*b))
            ++b;
        if (b < end)
            ++b;
        out = decodeAlone(out, QByteArrayView(from, b - from));
    }
    return out;
}

char *Gb18030Encoder::appendToBuffer(char *out, QStringView text)
{
    const Gb18030Table &table = gb18030Table();
    const char16_t *c = text.utf16(), *end = c + text.size();
    while (c < end) {
        // Surrogates are never looked up, because the table holds no entries for them.
        const quint32 packed = QChar::isSurrogate(*c) ? 0 : table[*c];
        // Character 0 is the one entry whose packed word is 0 and is still correct, since its
        // single byte is 0.
        if (packed != 0 || *c == 0) {
            // All four bytes are copied, but out moves only by the true length, so the buffer
            // needs room for 4 bytes per character.
            std::memcpy(out, &packed, 4);
            out += gb18030Length(packed);
            ++c;
            continue;
        }
        // Surrogates and the character after them go to the encoder together, which settles a broken one.
        const char16_t *from = c;
        // The run takes every surrogate and every character without an entry, then one character
        // more.
        while (c < end && (QChar::isSurrogate(*c) || table[*c] == 0))
            ++c;
        if (c < end)
            ++c;
        const QByteArray bytes = toGb18030(QStringView(from, c - from));
        std::memcpy(out, bytes.constData(), bytes.size());
        out += bytes.size();
    }
    return out;
}

DetectedEncoding detectTextEncoding(QIODevice &device)
{
    bool bom = false;
    // peek does not consume, so without a BOM the scan below starts at the current position.
    const DetectedEncoding byBom = fromBom(device.peek(3), &bom);
    if (bom)
        return byBom;
    Utf8Validator check;
    // Reading in 64 KiB chunks means a long file is never held whole.
    char chunk[1 << 16];
    for (;;) {
        const qint64 n = device.read(chunk, sizeof chunk);
        if (n <= 0)
            break;
        check.feed(chunk, n);
        // Once the check fails the answer is GB18030, so there is no need to read further.
        if (!check.stillValid())
            break;
    }
    // Rewinds to 0 after a scan; the BOM return above leaves the position as it was.
    device.seek(0);
    return {check.isUtf8() ? TextEncoding::Utf8 : TextEncoding::Gb18030, 0};
}

DetectedEncoding detectTextEncoding(const QByteArray &bytes)
{
    bool bom = false;
    const DetectedEncoding byBom = fromBom(bytes.left(3), &bom);
    if (bom)
        return byBom;
    Utf8Validator check;
    // A buffer is checked in a single feed, so no state has to carry over.
    check.feed(bytes.constData(), bytes.size());
    return {check.isUtf8() ? TextEncoding::Utf8 : TextEncoding::Gb18030, 0};
}

const char *decoderName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Utf16LE: return "UTF-16LE";
    case TextEncoding::Utf16BE: return "UTF-16BE";
    case TextEncoding::Gb18030: break;
    }
    // Also reached by any value outside the enum.
    return "GB18030";
}

QByteArray encodeLine(QStringView line)
{
    QByteArray bytes = toGb18030(line);
    // Each written line ends in CR LF.
    bytes.append("\r\n", 2);
    return bytes;
}

} // namespace orvane
