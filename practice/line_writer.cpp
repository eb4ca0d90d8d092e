#include "practice/line_writer.h"

namespace orvane {

bool LineWriter::open(const QString &path)
{
    close();
    failed_ = false;
    file_.setFileName(path);
    return file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool LineWriter::writeLine(QStringView line)
{
    QByteArray bytes = encoder_.encode(line);
    bytes.append("\r\n", 2);
    if (file_.write(bytes) != bytes.size())
        failed_ = true;
    return !failed_;
}

bool LineWriter::close()
{
    if (file_.isOpen()) {
        if (!file_.flush())
            failed_ = true;
        file_.close();
    }
    return !failed_;
}

} // namespace orvane
