#include "engine/text/field_reader.h"

#include "engine/text/text_codec.h"

#include <cstring>

namespace orvane {
namespace {

// How many bytes at the end of `data` begin a UTF-8 sequence that the bytes read so far do not finish.
qsizetype unfinishedUtf8Tail(const char *data, qsizetype size)
{
    for (qsizetype k = 1; k <= 3 && k <= size; ++k) {
        const auto b = static_cast<unsigned char>(data[size - k]);
        if ((b & 0xC0) == 0x80)
            continue;   // a continuation byte: its lead lies further back
        const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return length > k ? k : 0;
    }
    return 0;
}

// How many bytes at the end of `data` begin a GB18030 sequence that the bytes read so far do not
// finish. Reads from the start, where a sequence starts, grouping bytes as the decoder does, broken
// sequences included (a lead byte that a wrong byte follows is taken alone).
qsizetype unfinishedGb18030Tail(const char *data, qsizetype size)
{
    auto at = [data](qsizetype k) { return static_cast<unsigned char>(data[k]); };
    auto lead = [](unsigned b) { return b >= 0x81 && b <= 0xFE; };
    auto digit = [](unsigned b) { return b >= 0x30 && b <= 0x39; };
    qsizetype i = 0;
    while (i < size) {
        if (!lead(at(i))) {
            ++i;
            continue;
        }
        if (i + 1 == size)
            return 1;
        if (digit(at(i + 1))) {   // four bytes: lead, digit, lead, digit
            if (i + 2 == size)
                return 2;
            if (!lead(at(i + 2))) {
                ++i;
                continue;
            }
            if (i + 3 == size)
                return 3;
            i += digit(at(i + 3)) ? 4 : 1;
        } else {
            i += at(i + 1) >= 0x40 && at(i + 1) != 0x7F ? 2 : 1;
        }
    }
    return 0;
}

// How many bytes at the end of `data` to decode with the next read. Usually everything after the
// last byte that ends a sequence, found within `lookBack` bytes of the end; the whole buffer is
// grouped only when no such byte is near (a long run of Chinese without a line end or blank).
qsizetype gb18030HoldBack(const char *data, qsizetype size, qsizetype lookBack)
{
    for (qsizetype k = size; k > 0 && k > size - lookBack; --k)
        if (endsGb18030Sequence(static_cast<unsigned char>(data[k - 1])))
            return size - k;
    return unfinishedGb18030Tail(data, size);
}

} // namespace

bool FieldReader::open(std::unique_ptr<QIODevice> device)
{
    close();
    if (!device || !device->isOpen() || !device->isReadable())
        return false;
    file_ = std::move(device);
    const DetectedEncoding enc = detectTextEncoding(*file_);
    if (!file_->seek(enc.bomLength)) {
        file_.reset();
        return false;
    }
    // UTF-8 and GB18030 are decoded without state carried from one read to the next: Qt's decoders
    // lose the byte that follows a broken sequence ending one call. An unfinished sequence is held
    // back instead. Such a UTF-8 decoder would drop a U+FEFF at the start of every read; only the
    // text's first goes.
    encoding_ = enc.encoding;
    if (encoding_ == TextEncoding::Utf8)
        decoder_ = QStringDecoder(QStringConverter::Utf8,
                                  QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    else if (encoding_ == TextEncoding::Gb18030)
        gb18030_ = Gb18030Decoder();
    else
        decoder_ = QStringDecoder(decoderName(enc.encoding));
    decodingStarted_ = false;
    fileDone_ = false;
    failed_ = false;
    return true;
}

void FieldReader::close()
{
    file_.reset();
    held_.clear();
    buffer_.clear();
    pos_ = 0;
    fileDone_ = true;
}

bool FieldReader::fill()
{
    while (pos_ >= buffer_.size()) {
        if (fileDone_)
            return false;
        const qsizetype held = held_.size();
        held_.resize(held + kReadSize);
        const qint64 n = file_->read(held_.data() + held, kReadSize);
        if (n < 0) {
            failed_ = true;
            fileDone_ = true;
            return false;
        }
        if (n == 0)
            fileDone_ = true;
        // An unfinished sequence at the end of a read is decoded together with the next read.
        const qsizetype size = held + n;
        qsizetype keep = 0;
        if (n > 0 && encoding_ == TextEncoding::Utf8)
            keep = unfinishedUtf8Tail(held_.constData(), size);
        else if (n > 0 && encoding_ == TextEncoding::Gb18030)
            keep = gb18030HoldBack(held_.constData(), size, kGb18030LookBack);
        const QByteArrayView decoded(held_.constData(), size - keep);
        const bool gb18030 = encoding_ == TextEncoding::Gb18030;
        buffer_.resize(gb18030 ? gb18030_.requiredSpace(decoded.size()) : decoder_.requiredSpace(decoded.size()));
        const QChar *end = gb18030 ? gb18030_.appendToBuffer(buffer_.data(), decoded)
                                   : decoder_.appendToBuffer(buffer_.data(), decoded);
        buffer_.truncate(end - buffer_.constData());
        std::memmove(held_.data(), held_.constData() + size - keep, keep);
        held_.truncate(keep);
        pos_ = 0;
        if (encoding_ == TextEncoding::Utf8 && !decodingStarted_ && !buffer_.isEmpty()) {
            decodingStarted_ = true;
            if (buffer_.front() == QChar(0xFEFF))
                pos_ = 1;
        }
    }
    return true;
}

int FieldReader::peek()
{
    return fill() ? buffer_.at(pos_).unicode() : -1;
}

bool FieldReader::atEnd()
{
    return !fill();
}

qint64 FieldReader::readField(QString *out, qint64 keep)
{
    out->clear();
    return readField([&](QStringView piece) {
        const qint64 room = keep - out->size();
        if (room > 0)
            out->append(piece.left(std::min<qint64>(room, piece.size())));
    });
}

qint64 FieldReader::readField(const std::function<void(QStringView)> &sink)
{
    qint64 length = 0;
    // Hands a run of the buffer to the sink in one piece.
    auto emitRun = [&](qsizetype from, qsizetype to) {
        if (to > from) {
            sink(QStringView(buffer_).mid(from, to - from));
            length += to - from;
        }
    };
    auto endLine = [&](int c) {   // consumes CR, LF or CR LF
        take();
        if (c == '\r' && peek() == '\n')
            take();
    };

    while (peek() == ' ')
        take();
    int c = peek();
    if (c == '"') {
        take();
        for (;;) {
            if (!fill())
                break;
            qsizetype from = pos_;
            while (pos_ < buffer_.size() && buffer_.at(pos_) != u'"') {
                // A quoted field may run over line ends, but they are not part of it.
                if (buffer_.at(pos_) == u'\r' || buffer_.at(pos_) == u'\n') {
                    emitRun(from, pos_);
                    from = pos_ + 1;
                }
                ++pos_;
            }
            emitRun(from, pos_);
            if (pos_ < buffer_.size()) {
                take();   // the closing quote
                break;
            }
        }
        // Whatever stands between the closing quote and the delimiter is not part of the field.
        for (c = peek(); c != -1; c = peek()) {
            if (c == ',') { take(); break; }
            if (c == '\r' || c == '\n') { endLine(c); break; }
            take();
        }
    } else {
        for (;;) {
            if (!fill())
                break;
            const qsizetype from = pos_;
            while (pos_ < buffer_.size()) {
                const char16_t ch = buffer_.at(pos_).unicode();
                if (ch == u',' || ch == u'\r' || ch == u'\n')
                    break;
                ++pos_;
            }
            emitRun(from, pos_);
            if (pos_ < buffer_.size()) {
                c = buffer_.at(pos_).unicode();
                if (c == ',')
                    take();
                else
                    endLine(c);
                break;
            }
        }
    }
    return failed_ ? -1 : length;
}

} // namespace orvane
