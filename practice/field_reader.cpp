#include "practice/field_reader.h"

#include <QFileInfo>

#include "practice/text_codec.h"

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

} // namespace

bool FieldReader::open(const QString &path)
{
    close();
    // Only a regular file: opening a FIFO blocks until someone writes to it, and a device may never end.
    if (!QFileInfo(path).isFile())
        return false;
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly))
        return false;
    const DetectedEncoding enc = detectTextEncoding(file_);
    if (!file_.seek(enc.bomLength)) {
        file_.close();
        return false;
    }
    // UTF-8 is decoded without state carried from one read to the next: Qt's UTF-8 decoder loses
    // the byte that follows a broken sequence ending one call. An unfinished sequence is held back.
    // Such a decoder would drop a U+FEFF at the start of every read; only the text's first goes.
    utf8_ = enc.encoding == TextEncoding::Utf8;
    decoder_ = utf8_ ? QStringDecoder(QStringConverter::Utf8,
                                      QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom)
                     : QStringDecoder(decoderName(enc.encoding));
    decodingStarted_ = false;
    fileDone_ = false;
    failed_ = false;
    return true;
}

void FieldReader::close()
{
    if (file_.isOpen())
        file_.close();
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
        char chunk[3 + (1 << 16)];
        const qsizetype held = held_.size();
        std::memcpy(chunk, held_.constData(), held);
        const qint64 n = file_.read(chunk + held, 1 << 16);
        if (n < 0) {
            failed_ = true;
            fileDone_ = true;
            return false;
        }
        if (n == 0)
            fileDone_ = true;
        // An unfinished UTF-8 sequence at the end of a read is decoded together with the next read.
        const qsizetype size = held + n;
        const qsizetype keep = (utf8_ && n > 0) ? unfinishedUtf8Tail(chunk, size) : 0;
        held_ = QByteArray(chunk + size - keep, keep);
        buffer_ = decoder_.decode(QByteArrayView(chunk, size - keep));
        pos_ = 0;
        if (utf8_ && !decodingStarted_ && !buffer_.isEmpty()) {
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
