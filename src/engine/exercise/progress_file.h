#pragma once
// The progress file of a practice text. Its first four bytes hold the 1-based line to
// resume at, a signed 32-bit little-endian number; bytes after them are left alone.
#include <QFile>

namespace orvane {

class ProgressFile {
public:
    bool open(const QString &path);   // read and write, created when absent
    void close();
    bool isOpen() const { return file_.isOpen(); }

    // A short file reads as if padded with zero bytes, so an empty one reads 0.
    bool read(qint32 *value);
    // Writes at offset 0 and hands the bytes to the system at once.
    bool write(qint32 value);

private:
    QFile file_;
};

} // namespace orvane
