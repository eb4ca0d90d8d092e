#pragma once
// A text file written line by line in GB18030 with CR LF. The file appears (or
// replaces an older one) only when it is closed complete; a discarded one leaves no trace.
// Lines are gathered into blocks of about 64 KB, each encoded and written at once.
#include <QSaveFile>

#include "engine/text/text_codec.h"

namespace orvane {

class LineWriter {
public:
    bool open(const QString &path);
    bool writeLine(QStringView line);   // false once something could not be written
    bool close();     // false when something could not be written
    void discard();
    bool isOpen() const { return file_.isOpen(); }

private:
    void writeBlock();

    static constexpr qsizetype kBlockCharacters = 1 << 15;
    QSaveFile file_;
    Gb18030Encoder encoder_;
    QString block_;       // lines with their line ends, not yet encoded
    QByteArray bytes_;    // the encoded block, kept for the next
    bool failed_ = false;
};

} // namespace orvane
