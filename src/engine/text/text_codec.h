#pragma once
// How practice texts and configuration files are decoded and written.
// Reading: a BOM selects UTF-8 or UTF-16; otherwise valid UTF-8 holding non-ASCII bytes is UTF-8;
// everything else is GB18030, a superset of GBK. Writing: GB18030 with CR LF.
#include <QByteArray>
#include <QIODevice>
#include <QStringView>

namespace orvane {

enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Gb18030 };

struct DetectedEncoding {
    TextEncoding encoding = TextEncoding::Gb18030;
    int bomLength = 0;
};

// Reads the device through from its current position and rewinds it to 0.
DetectedEncoding detectTextEncoding(QIODevice &device);

// Decides from a whole buffer (the same rule, for small files read at once).
DetectedEncoding detectTextEncoding(const QByteArray &bytes);

const char *decoderName(TextEncoding encoding);

// One line as written to a text file: GB18030 bytes followed by CR LF.
QByteArray encodeLine(QStringView line);

} // namespace orvane
