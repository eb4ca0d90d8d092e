#include "engine/files/share_file.h"

#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

// Windows opens a UNC path itself, with the account's own login to the server. A server that does not
// answer can hold a call to the file system for half a minute, so each call runs on a thread of its own
// and the caller stops waiting after the limit; the thread finishes when the system lets it.

namespace orvane {

struct ShareFile::Handle {
    QFile file;   // used by one call at a time: no call starts once one has been given up on
};

namespace {

// How long a caller waits for one call at most.
constexpr auto kCallLimit = std::chrono::milliseconds(4500);
// The most one read asks of the server, so that a slow link still answers within the limit.
constexpr qint64 kLargestRead = 1 << 18;

// Runs `work` on a thread of its own; true when it ended within the limit. What it writes must be
// owned by the work itself (shared pointers), since it may outlive the caller.
bool runWithLimit(std::function<void()> work)
{
    struct Call {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
    };
    const auto call = std::make_shared<Call>();
    try {
        std::thread([call, work = std::move(work)] {
            work();
            const std::lock_guard lock(call->mutex);
            call->done = true;
            call->finished.notify_all();
        }).detach();
    } catch (const std::system_error &) {
        return false;
    }
    std::unique_lock lock(call->mutex);
    return call->finished.wait_for(lock, kCallLimit, [&] { return call->done; });
}

QString timedOut()
{
    return QStringLiteral("the share did not answer in time");
}

} // namespace

ShareFile::ShareFile(const QString &location) : location_(location.toUtf8()) {}

ShareFile::~ShareFile()
{
    close();
}

bool ShareFile::open(OpenMode mode)
{
    if (isOpen() || !mode.testFlag(ReadOnly) || mode.testAnyFlags(WriteOnly | Append | Truncate | NewOnly)) {
        setErrorString(QStringLiteral("a file on a share is only read"));
        return false;
    }
    struct Opened {
        std::shared_ptr<Handle> handle = std::make_shared<Handle>();
        qint64 size = 0;
        QString error;
    };
    const auto opened = std::make_shared<Opened>();
    const bool inTime = runWithLimit([opened, path = QString::fromUtf8(location_)] {
        // Only a regular file: what else a server may hand out could block or never end.
        const QFileInfo info(path);
        if (!info.isFile()) {
            opened->error = info.exists() ? QStringLiteral("not a regular file") : QStringLiteral("no such file");
            return;
        }
        opened->handle->file.setFileName(path);
        if (!opened->handle->file.open(QIODevice::ReadOnly)) {
            opened->error = opened->handle->file.errorString();
            return;
        }
        opened->size = opened->handle->file.size();
    });
    if (!inTime) {
        setErrorString(timedOut());
        return false;
    }
    if (!opened->error.isEmpty()) {
        setErrorString(opened->error);
        return false;
    }
    handle_ = opened->handle;
    size_ = opened->size;
    offset_ = 0;
    broken_ = false;
    return QIODevice::open(ReadOnly | Unbuffered);
}

void ShareFile::close()
{
    handle_.reset();   // the file closes with the last call that holds it
    if (isOpen())
        QIODevice::close();
}

bool ShareFile::seek(qint64 pos)
{
    if (broken_ || !QIODevice::seek(pos))
        return false;
    offset_ = pos;
    return true;
}

qint64 ShareFile::readData(char *data, qint64 maxSize)
{
    if (broken_ || !handle_)
        return -1;
    if (maxSize <= 0)
        return 0;
    struct Read {
        QByteArray bytes;
        qint64 count = -1;
        QString error;
    };
    // The bytes land in the call's own buffer: a late answer must not write where `data` was.
    const auto read = std::make_shared<Read>();
    read->bytes = QByteArray(std::min(maxSize, kLargestRead), Qt::Uninitialized);
    const bool inTime = runWithLimit([read, handle = handle_, offset = offset_] {
        if (!handle->file.seek(offset)) {
            read->error = handle->file.errorString();
            return;
        }
        read->count = handle->file.read(read->bytes.data(), read->bytes.size());
        if (read->count < 0)
            read->error = handle->file.errorString();
    });
    if (!inTime) {
        broken_ = true;
        setErrorString(timedOut());
        return -1;
    }
    if (read->count < 0) {
        broken_ = true;
        setErrorString(read->error);
        return -1;
    }
    std::memcpy(data, read->bytes.constData(), read->count);
    offset_ += read->count;
    return read->count;
}

} // namespace orvane
