#include "engine/text/text_codec.h"

#include <QStringEncoder>

namespace orvane {
namespace {

// Incremental UTF-8 check: well-formed sequences only (no overlongs, surrogates or values past U+10FFFF).
class Utf8Validator {
public:
    void feed(const char *data, qsizetype size)
    {
        for (qsizetype i = 0; i < size && valid_; ++i) {
            const auto b = static_cast<unsigned char>(data[i]);
            if (need_ == 0) {
                if (b < 0x80)
                    continue;
                nonAscii_ = true;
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
                lo_ = 0x80; hi_ = 0xBF;
                --need_;
            }
        }
    }
    bool isUtf8() const { return valid_ && need_ == 0 && nonAscii_; }
    bool stillValid() const { return valid_; }

private:
    int need_ = 0;
    unsigned char lo_ = 0x80, hi_ = 0xBF;
    bool valid_ = true;
    bool nonAscii_ = false;
};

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

} // namespace

DetectedEncoding detectTextEncoding(QIODevice &device)
{
    bool bom = false;
    const DetectedEncoding byBom = fromBom(device.peek(3), &bom);
    if (bom)
        return byBom;
    Utf8Validator check;
    char chunk[1 << 16];
    for (;;) {
        const qint64 n = device.read(chunk, sizeof chunk);
        if (n <= 0)
            break;
        check.feed(chunk, n);
        if (!check.stillValid())
            break;
    }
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
    return "GB18030";
}

QByteArray encodeLine(QStringView line)
{
    QStringEncoder encoder("GB18030");
    QByteArray bytes = encoder.encode(line);
    bytes.append("\r\n", 2);
    return bytes;
}

} // namespace orvane
