// The shared text under load: 50 readers at once open the same 2 MB text and read it through the
// field reader, from a private smbd on 127.0.0.1 and from a local folder. As processes, each is one
// pupil's machine with its own libsmbclient; as threads of one process, their calls into libsmbclient
// take turns on its one thread. Every reader must get the same fields as a local read. Also timed: how
// long an open takes to fail on a host that never answers. Needs root, for smbd.
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QStringEncoder>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <latch>
#include <sys/wait.h>
#include <thread>

#include "engine/files/readable_file.h"
#include "engine/text/field_reader.h"
#include "tests/share/private_smbd.h"

namespace orvane::test {
namespace {

constexpr int kReaders = 50;
constexpr int kTextBytes = 2 << 20;

// What one reader saw and how long it took.
struct Reading {
    bool opened = false;
    double openMs = -1;   // until the open returned, opened or not
    double fullMs = -1;   // the open and every field read
    qint64 fields = 0;
    QByteArray digest;    // of every field, in order
};

Reading readThrough(const QString &path)
{
    Reading r;
    QElapsedTimer clock;
    clock.start();
    FieldReader reader;
    r.opened = reader.open(openReadable(path).device);
    r.openMs = clock.nsecsElapsed() / 1e6;
    if (!r.opened)
        return r;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QString field;
    while (!reader.atEnd()) {
        if (reader.readField(&field) < 0)
            return r;
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(field.utf16()), field.size() * 2));
        hash.addData("\n");
        ++r.fields;
    }
    r.fullMs = clock.nsecsElapsed() / 1e6;
    r.digest = hash.result().toHex();
    return r;
}

// A reader process: waits for the start byte on its standard input, reads, and prints what it saw.
int readerProcess(const char *path)
{
    char go = 0;
    if (::read(0, &go, 1) != 1)
        return 1;
    const Reading r = readThrough(QString::fromUtf8(path));
    std::printf("%d %f %f %lld %s\n", int(r.opened), r.openMs, r.fullMs, static_cast<long long>(r.fields),
                r.digest.isEmpty() ? "-" : r.digest.constData());
    return 0;
}

std::string self;   // this program, run again as a reader

// Starts `count` reader processes on `path`, lets them go at once and collects what they saw.
std::vector<Reading> readInProcesses(const QString &path, int count)
{
    int go[2];
    if (::pipe2(go, O_CLOEXEC) != 0)
        return {};
    std::vector<std::pair<pid_t, int>> readers;
    const QByteArray pathBytes = path.toUtf8();
    for (int i = 0; i < count; ++i) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0)
            break;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(go[0], 0);
            ::dup2(out[1], 1);
            ::execl(self.c_str(), self.c_str(), "--reader", pathBytes.constData(), static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        readers.emplace_back(pid, out[0]);
    }
    ::close(go[0]);
    const std::string start(readers.size(), 'g');
    [[maybe_unused]] const ssize_t written = ::write(go[1], start.data(), start.size());
    ::close(go[1]);
    std::vector<Reading> readings;
    for (const auto &[pid, out] : readers) {
        std::string text;
        char buffer[256];
        for (ssize_t n; (n = ::read(out, buffer, sizeof buffer)) > 0;)
            text.append(buffer, n);
        ::close(out);
        ::waitpid(pid, nullptr, 0);
        Reading r;
        char digest[64] = {};
        long long fields = 0;
        int opened = 0;
        if (std::sscanf(text.c_str(), "%d %lf %lf %lld %63s", &opened, &r.openMs, &r.fullMs, &fields, digest) == 5) {
            r.opened = opened != 0;
            r.fields = fields;
            r.digest = std::strcmp(digest, "-") == 0 ? QByteArray() : QByteArray(digest);
        }
        readings.push_back(r);
    }
    return readings;
}

std::vector<Reading> readInThreads(const QString &path, int count)
{
    std::vector<Reading> readings(count);
    std::latch start(count + 1);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            readings[i] = readThrough(path);
        });
    start.arrive_and_wait();
    for (std::thread &t : threads)
        t.join();
    return readings;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5))];
}

// The private smbd, the text on its share and a local copy, made once for every benchmark.
struct Texts {
    std::unique_ptr<PrivateSmbd> smbd;
    QString failure;
    QTemporaryDir local;
    Reading expected[2];   // GBK, UTF-8

    QString name(bool utf8) const { return utf8 ? QStringLiteral("六年级/共读_utf8.txt") : QStringLiteral("六年级/共读.txt"); }
    QString localPath(bool utf8) const { return local.path() + QLatin1Char('/') + name(utf8); }
    QString sharePath(bool utf8) const { return smbd->url(name(utf8)); }

    Texts()
    {
        failure = PrivateSmbd::unavailable();
        if (!failure.isEmpty())
            return;
        // 24-character lines of changing characters, numbered, up to 2 MB in GBK.
        const QString pool = QStringLiteral("春眠不觉晓处处闻啼鸟夜来风雨声花落知多少床前明月光疑是地上霜举头望明低思故乡");
        QStringList lines;
        qint64 bytes = 0;
        for (int n = 1; bytes < kTextBytes; ++n) {
            QString line = QString::number(n);
            while (line.size() < 24)
                line += pool.at((n * 7 + line.size()) % pool.size());
            lines << line;
            bytes += 2 * 24 + 2;
        }
        const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        smbd = std::make_unique<PrivateSmbd>();
        for (bool utf8 : {false, true}) {
            const QByteArray encoded = QStringEncoder(utf8 ? "UTF-8" : "GBK").encode(text);
            for (const QString &path : {localPath(utf8), smbd->shareFolder() + QLatin1Char('/') + name(utf8)}) {
                QDir().mkpath(QFileInfo(path).absolutePath());
                QFile f(path);
                if (!f.open(QIODevice::WriteOnly) || f.write(encoded) != encoded.size())
                    failure = QStringLiteral("cannot write ") + path;
            }
            expected[utf8] = readThrough(localPath(utf8));
        }
        if (failure.isEmpty())
            smbd->start(&failure);
    }
};

Texts &texts()
{
    static Texts t;
    return t;
}

enum class Source { Share, Local };
enum class Readers { Processes, Threads };

void BM_Readers(benchmark::State &state, Source source, Readers readers, bool utf8)
{
    const int count = int(state.range(0));
    Texts &t = texts();
    if (!t.failure.isEmpty()) {
        state.SkipWithError(t.failure.toStdString().c_str());
        return;
    }
    const QString path = source == Source::Share ? t.sharePath(utf8) : t.localPath(utf8);
    std::vector<double> opens, fulls;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        const std::vector<Reading> readings =
            readers == Readers::Processes ? readInProcesses(path, count) : readInThreads(path, count);
        state.SetIterationTime(wall.nsecsElapsed() / 1e9);
        const auto same = [&](const Reading &r) {
            return r.fields == t.expected[utf8].fields && r.digest == t.expected[utf8].digest;
        };
        if (int(readings.size()) != count || !std::all_of(readings.begin(), readings.end(), same)) {
            state.SkipWithError("a reader did not get the same fields as the local read");
            return;
        }
        for (const Reading &r : readings) {
            opens.push_back(r.openMs);
            fulls.push_back(r.fullMs);
        }
    }
    state.counters["open_median_ms"] = percentile(opens, 0.5);
    state.counters["open_max_ms"] = percentile(opens, 1.0);
    state.counters["read_median_ms"] = percentile(fulls, 0.5);
    state.counters["read_max_ms"] = percentile(fulls, 1.0);
    state.counters["fields"] = double(t.expected[utf8].fields);
}

// How long an open takes to fail on a host that takes the connection and stays silent, and on one whose
// connection never completes (a full listen queue): the learner is told within 5 s.
void BM_FailingOpen(benchmark::State &state, bool neverConnects)
{
    const SilentListener listener(neverConnects);
    const QString path = QStringLiteral("smb://127.0.0.1:%1/远程练习内容/a.txt").arg(listener.port());
    for (auto _ : state) {
        const std::vector<Reading> readings = readInProcesses(path, 1);
        if (readings.size() != 1 || readings[0].opened) {
            state.SkipWithError("the open did not fail");
            return;
        }
        state.counters["failed_after_ms"] = readings[0].openMs;
    }
}

void registerAll()
{
    using benchmark::RegisterBenchmark;
    // Readers at once: one alone, for the figures without contention, then fifty.
    const auto readers = [](benchmark::internal::Benchmark *b) {
        b->Arg(1)->Arg(kReaders)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
    };
    readers(RegisterBenchmark("share/processes/GBK", BM_Readers, Source::Share, Readers::Processes, false));
    readers(RegisterBenchmark("share/processes/UTF-8", BM_Readers, Source::Share, Readers::Processes, true));
    readers(RegisterBenchmark("share/threads/GBK", BM_Readers, Source::Share, Readers::Threads, false));
    readers(RegisterBenchmark("local/processes/GBK", BM_Readers, Source::Local, Readers::Processes, false));
    readers(RegisterBenchmark("local/processes/UTF-8", BM_Readers, Source::Local, Readers::Processes, true));
    readers(RegisterBenchmark("local/threads/GBK", BM_Readers, Source::Local, Readers::Threads, false));
    for (bool neverConnects : {false, true})
        RegisterBenchmark(neverConnects ? "failing_open/connection_never_completes" : "failing_open/silent_host",
                          BM_FailingOpen, neverConnects)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
}

} // namespace
} // namespace orvane::test

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--reader") == 0)
        return orvane::test::readerProcess(argv[2]);
    orvane::test::self = "/proc/self/exe";
    char resolved[4096] = {};
    if (::realpath("/proc/self/exe", resolved))
        orvane::test::self = resolved;
    orvane::test::registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    orvane::test::texts().smbd.reset();
    benchmark::Shutdown();
    return 0;
}
