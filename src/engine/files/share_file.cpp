#include "engine/files/share_file.h"

#include <libsmbclient.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <type_traits>

namespace orvane {

struct ShareFile::Handle {
    SMBCFILE *file = nullptr;   // used on the share thread only
};

namespace {

using Clock = std::chrono::steady_clock;

// libsmbclient, loaded when a shared text is first opened: it brings some seventy libraries that a
// program which may never open a share should not load at every start. Its header gives the types.
struct SmbClient {
    decltype(&::smbc_free_context) free_context = nullptr;
    decltype(&::smbc_getFunctionClose) getFunctionClose = nullptr;
    decltype(&::smbc_getFunctionFstat) getFunctionFstat = nullptr;
    decltype(&::smbc_getFunctionLseek) getFunctionLseek = nullptr;
    decltype(&::smbc_getFunctionOpen) getFunctionOpen = nullptr;
    decltype(&::smbc_getFunctionPurgeCachedServers) getFunctionPurgeCachedServers = nullptr;
    decltype(&::smbc_getFunctionRead) getFunctionRead = nullptr;
    decltype(&::smbc_init_context) init_context = nullptr;
    decltype(&::smbc_new_context) new_context = nullptr;
    decltype(&::smbc_setDebug) setDebug = nullptr;
    decltype(&::smbc_setFunctionAuthDataWithContext) setFunctionAuthDataWithContext = nullptr;
    decltype(&::smbc_setLogCallback) setLogCallback = nullptr;
    decltype(&::smbc_setOptionFallbackAfterKerberos) setOptionFallbackAfterKerberos = nullptr;
    decltype(&::smbc_setOptionUseCCache) setOptionUseCCache = nullptr;
    decltype(&::smbc_setOptionUseKerberos) setOptionUseKerberos = nullptr;
    decltype(&::smbc_setTimeout) setTimeout = nullptr;
    decltype(&::smbc_setUser) setUser = nullptr;
};

// Why the library could not be used, once loadSmbClient() has failed.
QString &smbClientProblem()
{
    static QString problem;
    return problem;
}

// Null when the library or one of its functions cannot be found (smbClientProblem() says which).
const SmbClient *loadSmbClient()
{
    static const SmbClient *const loaded = []() -> const SmbClient * {
        void *library = dlopen("libsmbclient.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            smbClientProblem() = QStringLiteral("libsmbclient.so.0 cannot be loaded (is the package libsmbclient "
                                                "installed?): ")
                + QString::fromLocal8Bit(dlerror());
            return nullptr;
        }
        static SmbClient api;
        bool complete = true;
        auto bind = [&](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            if (!function && complete)
                smbClientProblem() = QStringLiteral("libsmbclient.so.0 lacks ") + QLatin1String(name);
            complete = complete && function;
        };
        bind(api.free_context, "smbc_free_context");
        bind(api.getFunctionClose, "smbc_getFunctionClose");
        bind(api.getFunctionFstat, "smbc_getFunctionFstat");
        bind(api.getFunctionLseek, "smbc_getFunctionLseek");
        bind(api.getFunctionOpen, "smbc_getFunctionOpen");
        bind(api.getFunctionPurgeCachedServers, "smbc_getFunctionPurgeCachedServers");
        bind(api.getFunctionRead, "smbc_getFunctionRead");
        bind(api.init_context, "smbc_init_context");
        bind(api.new_context, "smbc_new_context");
        bind(api.setDebug, "smbc_setDebug");
        bind(api.setFunctionAuthDataWithContext, "smbc_setFunctionAuthDataWithContext");
        bind(api.setLogCallback, "smbc_setLogCallback");
        bind(api.setOptionFallbackAfterKerberos, "smbc_setOptionFallbackAfterKerberos");
        bind(api.setOptionUseCCache, "smbc_setOptionUseCCache");
        bind(api.setOptionUseKerberos, "smbc_setOptionUseKerberos");
        bind(api.setTimeout, "smbc_setTimeout");
        bind(api.setUser, "smbc_setUser");
        return complete ? &api : nullptr;
    }();
    return loaded;
}

// Only after newContext has found the library.
const SmbClient &smb() { return *loadSmbClient(); }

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
        SMBCFILE *file = smb().getFunctionOpen(context)(context, url.constData(), O_RDONLY, 0);
        openFiles += file ? 1 : 0;
        return file;
    }
    void close(SMBCFILE *file)
    {
        smb().getFunctionClose(context)(context, file);
        --openFiles;
    }
    void dropConnectionsWhenIdle()
    {
        if (context && openFiles == 0)
            smb().getFunctionPurgeCachedServers(context)(context);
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
    if (!loadSmbClient())
        return nullptr;
    smb().setLogCallback(nullptr, nullptr, dropMessage);
    SMBCCTX *context = smb().new_context();
    if (!context)
        return nullptr;
    smb().setDebug(context, 0);
    smb().setFunctionAuthDataWithContext(context, guestLogin);
    smb().setUser(context, "guest");
    smb().setTimeout(context, kAnswerTimeoutMs);
    smb().setOptionUseKerberos(context, false);
    smb().setOptionFallbackAfterKerberos(context, true);
    smb().setOptionUseCCache(context, false);
    if (!smb().init_context(context)) {
        smb().free_context(context, 1);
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
            smb().free_context(session.context, 1);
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

ShareFile::ShareFile(const QString &url) : location_(url.toUtf8()) {}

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
    // Loaded here, on the caller's thread, so that a missing library is named rather than met as EIO.
    if (!loadSmbClient()) {
        setErrorString(smbClientProblem());
        return false;
    }
    struct Opened {
        SMBCFILE *file = nullptr;
        qint64 size = 0;
        int error = EIO;
    };
    const auto opened = std::make_shared<Opened>();
    const auto call = std::make_shared<ShareCall>();
    call->perform = [opened, url = location_](Session &session) {
        if (!session.context)
            return;
        SMBCFILE *file = session.open(url);
        if (!file) {
            opened->error = errno;
            return;
        }
        // Only a regular file: what else a server may hand out could block or never end.
        struct stat status {};
        const bool statted = smb().getFunctionFstat(session.context)(session.context, file, &status) == 0;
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
        if (smb().getFunctionLseek(context)(context, handle->file, offset, SEEK_SET) < 0) {
            read->error = errno;
            return;
        }
        read->count = smb().getFunctionRead(context)(context, handle->file, read->bytes.data(), read->bytes.size());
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
