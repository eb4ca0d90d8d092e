// Speed and memory of the practice loop: the change handler, converting a large text, and
// opening a long text at a saved line near its end.
#include <QFile>
#include <QStringEncoder>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

#include "shell/qt_platform.h"
#include "tests/core/harness.h"

namespace orvane::test {
namespace {

long peakResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

struct Bench : Fakes {
    QTemporaryDir dir;
    MainWindow w{dir.path(), platform()};

    QString file(const QString &name) const { return dir.path() + QStringLiteral("/练习文件/") + name; }
    // Writes `lines` copies of `line` in GB18030 with CR LF, streamed.
    void writeLines(const QString &path, const QString &line, qint64 lines)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        const QByteArray bytes = QByteArray(QStringEncoder("GB18030").encode(line)) + "\r\n";
        QByteArray block;
        for (int i = 0; i < 1000; ++i)
            block += bytes;
        for (qint64 i = 0; i < lines; i += 1000)
            f.write(block);
    }
    void open(const QString &path)
    {
        dialogs.opens.push_back(path);
        w.OpenLocalPracticeFile();
    }
};

const QString kLine = QStringLiteral("床前明月光，疑是地上霜。举头望明月，低头思故乡。");

// One committed character, compared and coloured; every 24th finishes the line and reads the next.
void BM_ChangeHandler(benchmark::State &state)
{
    Bench b;
    b.writeLines(b.file(QStringLiteral("poem.txt")), kLine, 100000);
    b.open(b.file(QStringLiteral("poem.txt")));
    int position = 0;
    for (auto _ : state) {
        b.w.txtInputChanged(kLine.left(position + 1));
        position = (position + 1) % 24;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChangeHandler);

// A 50 MB text of long lines converted into the practice format, streaming: the peak memory
// must not grow with the text.
void BM_Convert50MB(benchmark::State &state)
{
    Bench b;
    QDir().mkpath(b.dir.path() + QStringLiteral("/elsewhere"));
    const QString source = b.dir.path() + QStringLiteral("/elsewhere/long.txt");
    const QString paragraph = QString(kLine).repeated(4) + QStringLiteral("Wubi 86, a test of conversion.");
    const qint64 lineBytes = QByteArray(QStringEncoder("GB18030").encode(paragraph)).size() + 2;
    const qint64 lines = 50LL * 1000 * 1000 / lineBytes;
    b.writeLines(source, paragraph, lines);
    const long before = peakResidentKb();
    for (auto _ : state) {
        b.messages.answers = {MsgResult::Ok};
        b.open(source);
        benchmark::DoNotOptimize(b.w.Temp);
    }
    state.counters["source_MB"] = QFileInfo(source).size() / 1e6;
    state.counters["peak_growth_MB"] = (peakResidentKb() - before) / 1024.0;
    state.SetBytesProcessed(state.iterations() * QFileInfo(source).size());
}
BENCHMARK(BM_Convert50MB)->Unit(benchmark::kMillisecond)->Iterations(2);

// Opening a text of 1,000,000 lines whose progress file says line 999,990.
void BM_OpenAtSavedLine(benchmark::State &state)
{
    Bench b;
    const QString path = b.file(QStringLiteral("million.txt"));
    b.writeLines(path, QStringLiteral("我们一起学习五笔字型输入法"), 1000000);
    QDir().mkpath(b.dir.path() + QStringLiteral("/练习进度"));
    for (auto _ : state) {
        state.PauseTiming();
        b.w.channel3().close();
        writeBytes(b.dir.path() + QStringLiteral("/练习进度/million.SAV"), le32(999990));
        state.ResumeTiming();
        b.open(path);
        if (b.w.JinduNow != 999990)
            state.SkipWithError("did not resume at the saved line");
    }
}
BENCHMARK(BM_OpenAtSavedLine)->Unit(benchmark::kMillisecond);

// One full hint with F2 and F4 on, on the built dictionary and pictures: two look-ups and three
// picture loads (the pictures decoded for real, the next character each time).
void BM_HelpmeWithCodes(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString program = QStringLiteral(ORVANE_PROGRAM_FOLDER);
    QFile::link(program + QStringLiteral("/CiKu.db"), dir.filePath(QStringLiteral("CiKu.db")));
    QFile::link(program + QStringLiteral("/拆字图"), dir.filePath(QStringLiteral("拆字图")));
    Fakes fakes;
    QtPictureLoader pictures;
    MainWindow w(dir.path(), Platform{fakes.messages, fakes.dialogs, fakes.sounds, fakes.clock, pictures});
    if (!w.dictionary().isOpen()) {
        state.SkipWithError("build the program folder first: no CiKu.db");
        return;
    }
    // Common characters, a line of 24 at a time; the word view is taken wherever a word starts.
    const QString text = QStringLiteral("的一是了我不人在他有这个上们来到时大地为子中你说生国年着就那和要她出也得里后自以会家可下而过天去能对小多然于心学么之都好看起发当没成只如事把还用第样道想作种开美总从无情己面最女但现前些所同日手又行意动方期它头经长儿回位分爱老因很给名法间斯知世什两次使身者被高已亲其进此话常与活正感");
    w.Showhelp = QStringLiteral("T");
    w.UseHelp = 1;
    w.BmHelp = 1;
    w.BmHelpAll = 1;
    qsizetype at = 0;
    for (auto _ : state) {
        w.Temp = text.mid(at, 24);
        w.Jishu = 0;
        w.Helpme();
        at = (at + 1) % (text.size() - 24);
    }
    state.counters["fallbacks"] = w.model().lbshowno.visible ? 1 : 0;
}
BENCHMARK(BM_HelpmeWithCodes)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace orvane::test

BENCHMARK_MAIN();
