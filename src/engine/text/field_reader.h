#pragma once
// A text file read one field at a time. A field ends at a half-width comma or at the
// end of its line; blanks before it are skipped; a field that starts with a double quote runs to
// the next double quote. The text is decoded as it is read, so memory does not grow with it. It reads
// whatever device it is given (a local file or a file on a share: see engine/files/readable_file.h).
#include <QIODevice>
#include <QString>
#include <QStringDecoder>
#include <functional>
#include <limits>
#include <memory>

#include "engine/text/text_codec.h"

namespace orvane {

class FieldReader {
public:
    // Takes `device`, open for reading at its start, and reads from it, closing whatever was open
    // before. False when there is no open device or it cannot be read from its start.
    bool open(std::unique_ptr<QIODevice> device);
    void close();
    bool isOpen() const { return file_ && file_->isOpen(); }

    // True when no character is left to read (also when nothing is open).
    bool atEnd();

    // Reads the next field, keeping at most `keep` of its characters in `out`; returns the
    // field's full length in UTF-16 code units, or -1 when the file could not be read.
    qint64 readField(QString *out, qint64 keep = std::numeric_limits<qint64>::max());
    // The same, handing the field's characters to `sink` piece by piece.
    qint64 readField(const std::function<void(QStringView)> &sink);

    bool failed() const { return failed_; }

private:
    bool fill();   // makes at least one decoded character available; false at the end
    int peek();    // the next character, or -1 at the end
    void take() { ++pos_; }

    std::unique_ptr<QIODevice> file_;
    QStringDecoder decoder_;    // UTF-8 and UTF-16
    Gb18030Decoder gb18030_;
    TextEncoding encoding_ = TextEncoding::Gb18030;
    bool decodingStarted_ = false;
    static constexpr qsizetype kReadSize = 1 << 16;
    static constexpr qsizetype kGb18030LookBack = 4096;
    QByteArray held_;   // what the last read left for the next (at least an unfinished sequence), then the new read
    QString buffer_;
    qsizetype pos_ = 0;
    bool fileDone_ = true;
    bool failed_ = false;
};

} // namespace orvane
