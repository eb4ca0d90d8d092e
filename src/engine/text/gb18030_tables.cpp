#include "engine/text/gb18030_tables.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>
#include <cstring>

namespace orvane {
namespace {

constexpr int kLeads = 0xFE - 0x81 + 1;
constexpr int kSeconds = 0xFE - 0x40 + 1;        // 0x7F never follows: its place stays empty
constexpr int kBmpFourBytes = 39420;             // 81 30 81 30 … 84 31 A4 39
constexpr int kSupplementaryStart = 189000;      // 90 30 81 30, U+10000
constexpr char16_t kReplacement = 0xFFFD;
const QByteArray kMagic = QByteArrayLiteral("OrvaneGB18030v1");

int linearOf(const unsigned char *b)
{
    return (((b[0] - 0x81) * 10 + (b[1] - 0x30)) * 126 + (b[2] - 0x81)) * 10 + (b[3] - 0x30);
}

void appendFourBytes(QByteArray &out, int linear)
{
    const char b4 = char(0x30 + linear % 10);
    linear /= 10;
    const char b3 = char(0x81 + linear % 126);
    linear /= 126;
    const char b2 = char(0x30 + linear % 10);
    const char b1 = char(0x81 + linear / 10);
    out.append(b1).append(b2).append(b3).append(b4);
}

quint32 pack(QByteArrayView bytes)
{
    quint32 packed = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        packed |= quint32(quint8(bytes[i])) << (8 * i);
    return packed;
}

void appendPacked(QByteArray &out, quint32 packed)
{
    const char b0 = char(packed & 0xFF), b1 = char((packed >> 8) & 0xFF);
    out.append(b0);
    if (quint8(b0) < 0x80)
        return;
    out.append(b1);
    if (b1 >= '0' && b1 <= '9')
        out.append(char((packed >> 16) & 0xFF)).append(char(packed >> 24));
}

// The one character `decoded` holds, or 0.
char16_t single(const QString &decoded)
{
    return decoded.size() == 1 && !decoded.front().isSurrogate() && decoded.front() != QChar(kReplacement)
               ? decoded.front().unicode()
               : 0;
}

void appendUtf16(QByteArray &out, const std::vector<char16_t> &values)
{
    for (char16_t v : values) {
        char le[2];
        qToLittleEndian<quint16>(v, le);
        out.append(le, 2);
    }
}

} // namespace

std::optional<Gb18030Tables> Gb18030Tables::fromConverter()
{
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    QStringEncoder encoder("GB18030", QStringConverter::Flag::Stateless);
    if (!decoder.isValid() || !encoder.isValid())
        return std::nullopt;
    Gb18030Tables tables;
    tables.pairs_.assign(kLeads * kSeconds, 0);
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int second = 0x40; second <= 0xFE; ++second)
            if (second != 0x7F) {
                const char pair[2] = {char(lead), char(second)};
                tables.pairs_[(lead - 0x81) * kSeconds + second - 0x40] = single(decoder.decode(QByteArrayView(pair, 2)));
            }
    tables.fourBytes_.assign(kBmpFourBytes, 0);
    for (int linear = 0; linear < kBmpFourBytes; ++linear) {
        QByteArray four;
        appendFourBytes(four, linear);
        tables.fourBytes_[linear] = single(decoder.decode(four));
    }
    tables.indexBmp();
    // Where the converter writes a character otherwise than the tables read it, the converter's bytes count.
    for (char32_t c = 0x80; c < 0x10000; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        const char16_t unit = char16_t(c);
        const QByteArray bytes = encoder.encode(QStringView(&unit, 1));
        if (bytes.size() == 2 || bytes.size() == 4)
            tables.bmp_[c] = pack(bytes);
    }
    return tables;
}

QByteArray Gb18030Tables::toBytes() const
{
    QByteArray out = kMagic;
    appendUtf16(out, pairs_);
    appendUtf16(out, fourBytes_);
    // The characters whose bytes the tables above do not give, each as the character and its four bytes.
    Gb18030Tables read = *this;
    read.indexBmp();
    for (char32_t c = 0x80; c < 0x10000; ++c)
        if (read.bmp_[c] != bmp_[c]) {
            char entry[6];
            qToLittleEndian<quint16>(quint16(c), entry);
            qToLittleEndian<quint32>(bmp_[c], entry + 2);
            out.append(entry, 6);
        }
    return out;
}

std::optional<Gb18030Tables> Gb18030Tables::fromBytes(QByteArrayView bytes)
{
    const qsizetype fixed = kMagic.size() + 2 * qsizetype(kLeads * kSeconds + kBmpFourBytes);
    if (bytes.size() < fixed || !bytes.startsWith(kMagic) || (bytes.size() - fixed) % 6 != 0)
        return std::nullopt;
    Gb18030Tables tables;
    const char *at = bytes.data() + kMagic.size();
    auto read = [&](std::vector<char16_t> &into, int count) {
        into.resize(count);
        for (int i = 0; i < count; ++i, at += 2)
            into[i] = qFromLittleEndian<quint16>(at);
    };
    read(tables.pairs_, kLeads * kSeconds);
    read(tables.fourBytes_, kBmpFourBytes);
    tables.indexBmp();
    for (const char *end = bytes.data() + bytes.size(); at < end; at += 6)
        tables.bmp_[qFromLittleEndian<quint16>(at)] = qFromLittleEndian<quint32>(at + 2);
    return tables;
}

void Gb18030Tables::indexBmp()
{
    bmp_.assign(0x10000, 0);
    for (char16_t c = 1; c < 0x80; ++c)
        bmp_[c] = c;
    for (int linear = kBmpFourBytes - 1; linear >= 0; --linear)
        if (const char16_t c = fourBytes_[linear]) {
            QByteArray four;
            appendFourBytes(four, linear);
            bmp_[c] = pack(four);
        }
    for (int i = kLeads * kSeconds - 1; i >= 0; --i)   // two bytes before four, the first in order first
        if (const char16_t c = pairs_[i])
            bmp_[c] = quint32(0x81 + i / kSeconds) | quint32(0x40 + i % kSeconds) << 8;
}

QString Gb18030Tables::decode(QByteArrayView bytes) const
{
    QString out;
    out.reserve(bytes.size());
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char first = b[i];
        if (first < 0x80) {
            out.append(QChar(char16_t(first)));
            ++i;
            continue;
        }
        if (first == 0x80 || first == 0xFF) {
            out.append(QChar(kReplacement));
            ++i;
            continue;
        }
        if (i + 1 == n)
            break;   // unfinished
        const unsigned char second = b[i + 1];
        if ((second >= 0x40 && second <= 0x7E) || (second >= 0x80 && second <= 0xFE)) {
            const char16_t c = pairs_[(first - 0x81) * kSeconds + second - 0x40];
            out.append(QChar(c ? c : kReplacement));
            i += 2;
            continue;
        }
        if (second < 0x30 || second > 0x39) {
            out.append(QChar(kReplacement));
            i += second == 0xFF ? 2 : 1;
            continue;
        }
        if (i + 2 == n)
            break;
        if (b[i + 2] < 0x81 || b[i + 2] > 0xFE) {
            out.append(QChar(kReplacement));
            ++i;
            continue;
        }
        if (i + 3 == n)
            break;
        if (b[i + 3] < 0x30 || b[i + 3] > 0x39) {
            out.append(QChar(kReplacement));
            ++i;
            continue;
        }
        const int linear = linearOf(b + i);
        i += 4;
        if (linear < kBmpFourBytes) {
            const char16_t c = fourBytes_[linear];
            out.append(QChar(c ? c : kReplacement));
        } else if (linear >= kSupplementaryStart && linear - kSupplementaryStart <= 0x10FFFF - 0x10000) {
            const char32_t c = char32_t(0x10000 + linear - kSupplementaryStart);
            out.append(QChar(QChar::highSurrogate(c))).append(QChar(QChar::lowSurrogate(c)));
        } else {
            out.append(QChar(kReplacement));
        }
    }
    return out;
}

QByteArray Gb18030Tables::encode(QStringView text) const
{
    QByteArray out;
    out.reserve(2 * text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!QChar::isSurrogate(c)) {
            if (c == 0)
                out.append('\0');
            else if (bmp_[c])
                appendPacked(out, bmp_[c]);
            else
                out.append('\x1A');
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            appendFourBytes(out, kSupplementaryStart + int(QChar::surrogateToUcs4(c, text[i + 1].unicode()) - 0x10000));
            ++i;
        } else if (!(QChar::isHighSurrogate(c) && i + 1 == text.size())) {
            out.append('\x1A');
        }
    }
    return out;
}

} // namespace orvane
