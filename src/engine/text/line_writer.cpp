#include "engine/text/line_writer.h"

namespace orvane {

bool LineWriter::open(const QString &path)
{
    discard();
    failed_ = false;
    // The system would cut the name at a NUL and write a file of another name.
    if (path.contains(QChar(0)))
        return false;
    file_.setFileName(path);
    return file_.open(QIODevice::WriteOnly);
}

bool LineWriter::writeLine(QStringView line)
{
    if (!file_.isOpen())
        return false;
    // The line end goes through the encoder too: a broken surrogate pair at the end of the line is
    // settled before it, and its replacement cannot slip onto the start of the next line.
    QByteArray bytes = encoder_.encode(line);
    bytes += encoder_.encode(QStringView(u"\r\n"));
    if (file_.write(bytes) != bytes.size())
        failed_ = true;
    return !failed_;
}

bool LineWriter::close()
{
    if (!file_.isOpen())
        return !failed_;
    if (failed_) {
        discard();
        return false;
    }
    failed_ = !file_.commit();
    return !failed_;
}

void LineWriter::discard()
{
    if (file_.isOpen()) {
        file_.cancelWriting();
        file_.commit();
    }
}

} // namespace orvane
