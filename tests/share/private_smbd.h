#pragma once
// A private smbd on 127.0.0.1 for the share tests and the load run: its configuration, folders and log
// in a temporary folder, one guest share 远程练习内容 over shareFolder(), started as root and stopped by
// its pid. It listens on a free port, and on 445 too when asked (a UNC path names no port). Also a
// listener that never answers.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace orvane::test {

const QString kShareName = QStringLiteral("远程练习内容");

// The address of `port` on 127.0.0.1.
inline sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A socket of 127.0.0.1 bound to `port` (0: any free one), or -1. Connections of earlier tests waiting
// out their end (TIME_WAIT) do not hold the port, as they do not for smbd.
inline int boundSocket(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int reuse = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address = loopback(port);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

inline quint16 portOf(int fd)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    return ntohs(address.sin_port);
}

// A port of 127.0.0.1 that nothing holds right now.
inline quint16 freePort()
{
    const int fd = boundSocket(0);
    const quint16 port = fd >= 0 ? portOf(fd) : 0;
    ::close(fd);
    return port;
}

inline bool portFree(quint16 port)
{
    const int fd = boundSocket(port);
    ::close(fd);
    return fd >= 0;
}

// A socket connected to 127.0.0.1:port, or -1.
inline int connectedSocket(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(port);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// True when something takes connections on 127.0.0.1:port.
inline bool answers(quint16 port)
{
    const int fd = connectedSocket(port);
    ::close(fd);
    return fd >= 0;
}

// A listener of 127.0.0.1 that nobody serves: the kernel completes each connection into its queue and no
// byte ever comes back. With a full queue (one connection of its own in a queue of one), a further
// connection is never completed, as with a host that is switched off.
class SilentListener {
public:
    explicit SilentListener(bool fullQueue)
    {
        socket_ = boundSocket(0);
        port_ = portOf(socket_);
        ::listen(socket_, fullQueue ? 0 : 16);
        if (fullQueue)
            filler_ = connectedSocket(port_);
    }
    ~SilentListener()
    {
        if (filler_ >= 0)
            ::close(filler_);
        ::close(socket_);
    }
    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;
    quint16 port() const { return port_; }

private:
    int socket_ = -1;
    int filler_ = -1;
    quint16 port_ = 0;
};

class PrivateSmbd {
public:
    // Why no private smbd can run here; empty when it can.
    static QString unavailable()
    {
        if (::geteuid() != 0)
            return QStringLiteral("needs root: a private smbd serves the share as root");
        if (smbdProgram().isEmpty())
            return QStringLiteral("smbd is not installed (Debian package samba)");
        return {};
    }

    // The share folder is made at once, so that a test can fill it before start().
    explicit PrivateSmbd(bool alsoOn445 = false) : alsoOn445_(alsoOn445)
    {
        QDir(dir_.path()).mkpath(QStringLiteral("share"));
        QDir(dir_.path()).mkpath(QStringLiteral("state"));
    }
    ~PrivateSmbd() { stop(); }
    PrivateSmbd(const PrivateSmbd &) = delete;
    PrivateSmbd &operator=(const PrivateSmbd &) = delete;

    QString shareFolder() const { return dir_.path() + QStringLiteral("/share"); }
    quint16 port() const { return port_; }
    pid_t pid() const { return pid_; }
    // The smb:// URL of a file of the share, on the free port.
    QString url(const QString &relative) const
    {
        return QStringLiteral("smb://127.0.0.1:%1/").arg(port_) + kShareName + QLatin1Char('/') + relative;
    }
    // The UNC path of a file of the share: port 445.
    QString unc(const QString &relative) const
    {
        return QStringLiteral("\\\\127.0.0.1\\") + kShareName + QLatin1Char('\\')
               + QString(relative).replace(QLatin1Char('/'), QLatin1Char('\\'));
    }

    // Starts smbd and waits until it answers; false with the reason otherwise.
    bool start(QString *why)
    {
        if (alsoOn445_ && !portFree(445)) {
            *why = QStringLiteral("port 445 of 127.0.0.1 is taken");
            return false;
        }
        port_ = freePort();
        openToGuests();
        const QString state = dir_.path() + QStringLiteral("/state");
        const QString ports = alsoOn445_ ? QStringLiteral("%1 445").arg(port_) : QString::number(port_);
        const QStringList conf = {
            QStringLiteral("[global]"),
            QStringLiteral("server role = standalone server"),
            QStringLiteral("map to guest = Bad User"),
            QStringLiteral("guest account = nobody"),
            QStringLiteral("smb ports = ") + ports,
            QStringLiteral("interfaces = 127.0.0.1"),
            QStringLiteral("bind interfaces only = yes"),
            QStringLiteral("private dir = ") + state,
            QStringLiteral("lock directory = ") + state,
            QStringLiteral("state directory = ") + state,
            QStringLiteral("cache directory = ") + state,
            QStringLiteral("pid directory = ") + state,
            QStringLiteral("log file = ") + state + QStringLiteral("/log.%m"),
            QStringLiteral("load printers = no"),
            QStringLiteral("disable spoolss = yes"),
            QLatin1Char('[') + kShareName + QLatin1Char(']'),
            QStringLiteral("path = ") + shareFolder(),
            QStringLiteral("read only = yes"),
            QStringLiteral("guest ok = yes"),
        };
        const QString confPath = dir_.path() + QStringLiteral("/smb.conf");
        QFile file(confPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(conf.join(QLatin1Char('\n')).toUtf8() + '\n') < 0) {
            *why = QStringLiteral("cannot write ") + confPath;
            return false;
        }
        file.close();

        const QByteArray program = QFile::encodeName(smbdProgram());
        const QByteArray confArgument = QFile::encodeName(confPath);
        const QByteArray output = QFile::encodeName(state + QStringLiteral("/smbd.out"));
        char *argv[] = {const_cast<char *>(program.constData()), const_cast<char *>("--foreground"),
                        const_cast<char *>("--no-process-group"), const_cast<char *>("-s"),
                        const_cast<char *>(confArgument.constData()), nullptr};
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            // A process group of its own: smbd ends by signalling its whole group, which would take the
            // test along. And it ends with the test, even one that a hang guard ends.
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent)
                ::_exit(1);
            const int out = ::open(output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(out, 2);
            ::execv(program.constData(), argv);
            ::_exit(127);
        }
        if (pid_ < 0) {
            pid_ = 0;
            *why = QStringLiteral("cannot start ") + smbdProgram();
            return false;
        }
        for (int waited = 0; waited < 200; ++waited) {   // it answers about 2 s after start
            if (answers(port_) && (!alsoOn445_ || answers(445)))
                return true;
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                *why = QStringLiteral("smbd ended at start: ") + QString::fromUtf8(readAll(state + QStringLiteral("/smbd.out")));
                return false;
            }
            QThread::msleep(50);
        }
        *why = QStringLiteral("smbd does not answer on port %1").arg(port_);
        stop();
        return false;
    }

    // Stops smbd by its pid and waits for it; it takes its connections' processes with it.
    void stop()
    {
        if (pid_ <= 0)
            return;
        for (pid_t serving : servingProcesses())
            ::kill(serving, SIGCONT);   // a stopped one could not end
        ::kill(pid_, SIGTERM);
        for (int waited = 0; waited < 100; ++waited) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = 0;
                return;
            }
            QThread::msleep(50);
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

    // The processes smbd has started, oldest first: two helpers, then one for each connection.
    std::vector<pid_t> servingProcesses() const
    {
        std::vector<pid_t> children;
        if (pid_ <= 0)
            return children;
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            const pid_t candidate = entry.toInt(&number);
            if (!number)
                continue;
            // The field after the parenthesised name: state, then the parent's pid.
            const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(candidate));
            const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1 && fields.at(1).toInt() == pid_)
                children.push_back(candidate);
        }
        std::sort(children.begin(), children.end());
        return children;
    }

private:
    static QString smbdProgram()
    {
        return QStandardPaths::findExecutable(QStringLiteral("smbd"),
                                              {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"),
                                               QStringLiteral("/sbin")});
    }

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The guest account, nobody, must reach and read everything of the share.
    void openToGuests() const
    {
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
        openFolder(shareFolder());
    }

    static void openFolder(const QString &folder)
    {
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        const QDir dir(folder);
        for (const QString &entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const QString path = dir.filePath(entry);
            if (QFileInfo(path).isDir())
                openFolder(path);
            else
                ::chmod(QFile::encodeName(path).constData(), 0644);
        }
    }

    QTemporaryDir dir_;
    bool alsoOn445_ = false;
    quint16 port_ = 0;
    pid_t pid_ = 0;
};

} // namespace orvane::test
