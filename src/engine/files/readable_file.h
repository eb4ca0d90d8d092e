#pragma once
// Opening a file for reading, wherever its path points: a local file, or a file on a Windows share
// (a path that isSharePath() accepts), read through ShareFile. Nothing else in the engine chooses.
#include <QIODevice>
#include <QString>
#include <memory>

namespace orvane {

// What opening a path gave: the open device, or why there is none.
struct ReadableFile {
    std::unique_ptr<QIODevice> device;   // open read only; null when the path could not be opened
    QString error;                       // why it could not, in English, for logs and tests; empty when open

    explicit operator bool() const { return device != nullptr; }
};

// Opens `path` read only, from its start. A local path opens only a regular file: a FIFO would block
// until someone writes to it, and a device may never end. A share path is never tried as a local file.
ReadableFile openReadable(const QString &path);

} // namespace orvane
