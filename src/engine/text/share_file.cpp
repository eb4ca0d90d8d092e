#include "engine/text/share_file.h"

#include <libsmbclient.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>

namespace orvane {

struct ShareFile::Handle {
    SMBCFILE *file = nullptr;   // used on the share thread only
};

namespace {

using Clock = std::chrono::steady_clock;

// How long libsmbclient waits for each answer of a server; it gives a TCP connection 5 s of its own.
constexpr int kAnswerTimeoutMs = 4000;
// How long a caller waits for one call at most, whatever libsmbclient does.
constexpr auto kCallLimit = std::chrono::milliseconds(4500);
// How long the end of the program waits for a call that has outlived its caller.
constexpr auto kExitLimit = std::chrono::seconds(6);
// The most one read asks of the server, so that a slow link still answers within the limit.
constexpr qint64 kLargestRead = 1 << 18;

// The share thread's context and the files open on it. Once none is open, the connections are dropped:
// libsmbclient would reuse one for another port of the same host, or one to a server that has gone.
struct Session {
    SMBCCTX *context = nullptr;
    int openFiles = 0;

    SMBCFILE *open(const QByteArray &url)
    {
        SMBCFILE *file = smbc_getFunctionOpen(context)(context, url.constData(), O_RDONLY, 0);
        openFiles += file ? 1 : 0;
        return file;
    }
    void close(SMBCFILE *file)
    {
        smbc_getFunctionClose(context)(context, file);
        --openFiles;
    }
    void dropConnectionsWhenIdle()
    {
        if (context && openFiles == 0)
            smbc_getFunctionPurgeCachedServers(context)(context);
    }
};

// One call into libsmbclient. When its caller stops waiting, `undo` runs after `perform` to release
// what it got (a file that nobody would close otherwise).
struct ShareCall {
    std::function<void(Session &)> perform;
    std::function<void(Session &)> undo;
    bool finished = false;   // guarded by the share thread's mutex
    bool abandoned = false;
};

// A guest: user "guest" and an empty password; libsmbclient falls back to an anonymous login.
void guestLogin(SMBCCTX *, const char *, const char *, char *, int, char *user, int userLength, char *password,
                int passwordLength)
{
    std::snprintf(user, userLength, "guest");
    if (passwordLength > 0)
        password[0] = '\0';
}

void dropMessage(void *, int, const char *) {}

// The process's context. libsmbclient reads ~/.smb/smb.conf when there is one and then the system's
// smb.conf, and writes nothing there; it prints to standard output unless it has a callback before its
// first context.
SMBCCTX *newContext()
{
    smbc_setLogCallback(nullptr, nullptr, dropMessage);
    SMBCCTX *context = smbc_new_context();
    if (!context)
        return nullptr;
    smbc_setDebug(context, 0);
    smbc_setFunctionAuthDataWithContext(context, guestLogin);
    smbc_setUser(context, "guest");
    smbc_setTimeout(context, kAnswerTimeoutMs);
    smbc_setOptionUseKerberos(context, false);
    smbc_setOptionFallbackAfterKerberos(context, true);
    smbc_setOptionUseCCache(context, false);
    if (!smbc_init_context(context)) {
        smbc_free_context(context, 1);
        return nullptr;
    }
    return context;
}

// This build of libsmbclient has no thread support (smbc_thread_posix is not exported), so one thread
// makes every call of the process, on one context, one after another. Callers wait with a deadline.
class ShareThread {
public:
    static ShareThread &instance()
    {
        static ShareThread thread;
        return thread;
    }

    // True when the call ended by `deadline`; otherwise it runs on (or is dropped while still queued)
    // and undoes itself.
    bool run(const std::shared_ptr<ShareCall> &call, Clock::time_point deadline)
    {
        if (!thread_.joinable())
            return false;
        std::unique_lock lock(state_->mutex);
        state_->queue.push_back(call);
        state_->wake.notify_one();
        if (state_->finished.wait_until(lock, deadline, [&] { return call->finished; }))
            return true;
        call->abandoned = true;
        return false;
    }

    // Queues a call that nobody waits for.
    void post(const std::shared_ptr<ShareCall> &call)
    {
        const std::lock_guard lock(state_->mutex);
        state_->queue.push_back(call);
        state_->wake.notify_one();
    }

    ~ShareThread()
    {
        if (!thread_.joinable())
            return;
        std::unique_lock lock(state_->mutex);
        state_->stopping = true;
        state_->wake.notify_one();
        const bool ended = state_->finished.wait_for(lock, kExitLimit, [&] { return state_->ended; });
        lock.unlock();
        if (ended)
            thread_.join();
        else
            thread_.detach();   // still inside libsmbclient: it holds its own state, and the process ends
    }

private:
    // What the thread shares with its callers, kept alive by the thread itself when it is left behind.
    struct State {
        std::mutex mutex;
        std::condition_variable wake;       // a call was queued, or the program ends
        std::condition_variable finished;   // a call finished, or the thread ended
        std::deque<std::shared_ptr<ShareCall>> queue;
        bool stopping = false;
        bool ended = false;
    };

    ShareThread()
    {
        try {
            thread_ = std::thread(serve, state_);
        } catch (const std::system_error &) {
            // No thread: every call fails at once.
        }
    }

    static void serve(std::shared_ptr<State> state)
    {
        Session session;
        std::unique_lock lock(state->mutex);
        for (;;) {
            state->wake.wait(lock, [&] { return state->stopping || !state->queue.empty(); });
            if (state->queue.empty())
                break;
            const std::shared_ptr<ShareCall> call = std::move(state->queue.front());
            state->queue.pop_front();
            if (call->abandoned)
                continue;   // given up before it started: nothing to do or undo
            lock.unlock();
            if (!session.context)
                session.context = newContext();
            call->perform(session);
            lock.lock();
            call->finished = true;
            state->finished.notify_all();
            const bool undo = call->abandoned && call->undo;
            lock.unlock();
            if (undo)
                call->undo(session);
            session.dropConnectionsWhenIdle();
            lock.lock();
        }
        lock.unlock();
        if (session.context)
            smbc_free_context(session.context, 1);
        lock.lock();
        state->ended = true;
        state->finished.notify_all();
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::thread thread_;
};

QString timedOut()
{
    return QStringLiteral("the share did not answer in time");
}

} // namespace

ShareFile::ShareFile(const QString &url) : url_(url.toUtf8()) {}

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
        SMBCFILE *file = nullptr;
        qint64 size = 0;
        int error = EIO;
    };
    const auto opened = std::make_shared<Opened>();
    const auto call = std::make_shared<ShareCall>();
    call->perform = [opened, url = url_](Session &session) {
        if (!session.context)
            return;
        SMBCFILE *file = session.open(url);
        if (!file) {
            opened->error = errno;
            return;
        }
        // Only a regular file: what else a server may hand out could block or never end.
        struct stat status {};
        const bool statted = smbc_getFunctionFstat(session.context)(session.context, file, &status) == 0;
        if (!statted || !S_ISREG(status.st_mode)) {
            opened->error = statted ? EISDIR : errno;
            session.close(file);
            return;
        }
        opened->file = file;
        opened->size = status.st_size;
    };
    call->undo = [opened](Session &session) {
        if (opened->file)
            session.close(opened->file);
    };
    if (!ShareThread::instance().run(call, Clock::now() + kCallLimit)) {
        setErrorString(timedOut());
        return false;
    }
    if (!opened->file) {
        setErrorString(qt_error_string(opened->error));
        return false;
    }
    handle_ = std::make_shared<Handle>();
    handle_->file = opened->file;
    size_ = opened->size;
    offset_ = 0;
    broken_ = false;
    return QIODevice::open(ReadOnly | Unbuffered);
}

void ShareFile::close()
{
    if (handle_) {
        const auto call = std::make_shared<ShareCall>();
        call->perform = [handle = handle_](Session &session) { session.close(handle->file); };
        ShareThread::instance().post(call);
        handle_.reset();
    }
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
        ssize_t count = -1;
        int error = EIO;
    };
    // The bytes land in the call's own buffer: a late answer must not write where `data` was.
    const auto read = std::make_shared<Read>();
    read->bytes = QByteArray(std::min(maxSize, kLargestRead), Qt::Uninitialized);
    const auto call = std::make_shared<ShareCall>();
    call->perform = [read, handle = handle_, offset = offset_](Session &session) {
        SMBCCTX *context = session.context;
        if (smbc_getFunctionLseek(context)(context, handle->file, offset, SEEK_SET) < 0) {
            read->error = errno;
            return;
        }
        read->count = smbc_getFunctionRead(context)(context, handle->file, read->bytes.data(), read->bytes.size());
        if (read->count < 0)
            read->error = errno;
    };
    if (!ShareThread::instance().run(call, Clock::now() + kCallLimit)) {
        broken_ = true;
        setErrorString(timedOut());
        return -1;
    }
    if (read->count < 0) {
        broken_ = true;
        setErrorString(qt_error_string(read->error));
        return -1;
    }
    std::memcpy(data, read->bytes.constData(), read->count);
    offset_ += read->count;
    return read->count;
}

} // namespace orvane
