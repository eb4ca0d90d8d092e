/*
 * Keeps one QFile open read-write and stores a single resume number at offset 0. Read and write
 * both seek there first, so they may be called in any order.
 */
#include "engine/exercise/progress_file.h"

#include <QtEndian>

namespace orvane {

bool ProgressFile::open(const QString &path)
{
    close();
    file_.setFileName(path);
    return file_.open(QIODevice::ReadWrite);
}

void ProgressFile::close()
{
    if (file_.isOpen())
        file_.close();
}

bool ProgressFile::read(qint32 *value)
{
    uchar bytes[4] = {0, 0, 0, 0};
    if (!file_.seek(0))
        return false;
    // A short read still counts as success, because the zeroed bytes fill the rest.
    if (file_.read(reinterpret_cast<char *>(bytes), 4) < 0)
        return false;
    *value = qFromLittleEndian<qint32>(bytes);
    return true;
}

bool ProgressFile::write(qint32 value)
{
    uchar bytes[4];
    qToLittleEndian<qint32>(value, bytes);
    return file_.seek(0) && file_.write(reinterpret_cast<const char *>(bytes), 4) == 4 && file_.flush();
}

} // namespace orvane
