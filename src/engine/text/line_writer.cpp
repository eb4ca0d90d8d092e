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
    block_.append(line);
    block_.append(u"\r\n");
    if (block_.size() >= kBlockCharacters)
        writeBlock();
    return !failed_;
}

void LineWriter::writeBlock()
{
    if (block_.isEmpty() || failed_)
        return;
    bytes_.resize(encoder_.requiredSpace(block_.size()));
    const char *end = encoder_.appendToBuffer(bytes_.data(), block_);
    const qint64 size = end - bytes_.constData();
    if (file_.write(bytes_.constData(), size) != size)
        failed_ = true;
    block_.truncate(0);
}

bool LineWriter::close()
{
    if (!file_.isOpen())
        return !failed_;
    writeBlock();
    if (failed_) {
        discard();
        return false;
    }
    failed_ = !file_.commit();
    return !failed_;
}

void LineWriter::discard()
{
    block_.truncate(0);
    if (file_.isOpen()) {
        file_.cancelWriting();
        file_.commit();
    }
}

} // namespace orvane
