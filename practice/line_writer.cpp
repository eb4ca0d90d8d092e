#include "practice/line_writer.h"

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
    QByteArray bytes = encoder_.encode(line);
    bytes.append("\r\n", 2);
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
