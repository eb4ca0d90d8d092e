// Speed and memory of the practice loop: the change handler, converting a large text, opening a
// long text at a saved line near its end, and the hints with codes on the built Wubi data.
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "tests/common/tutor_fixture.h"
#include "ui/qt_platform.h"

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

const QString kLine = QStringLiteral("床前明月光，疑是地上霜。举头望明月，低头思故乡。");

// One committed character, compared and coloured; every 24th finishes the line and reads the next.
void BM_ChangeHandler(benchmark::State &state)
{
    TutorFixture b;
    b.dataFolder.clear();   // the typing loop alone: record_bench measures what recording adds
    writeLines(b.practice(QStringLiteral("poem.txt")), kLine, 100000);
    b.open(b.practice(QStringLiteral("poem.txt")));
    Tutor &tutor = b.tutor();
    int position = 0;
    for (auto _ : state) {
        tutor.inputChanged(kLine.left(position + 1));
        position = (position + 1) % 24;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChangeHandler);

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Milliseconds `iconv` takes to decode the same file, the yardstick a conversion is held against.
double iconvMs(const QString &path)
{
    const auto start = std::chrono::steady_clock::now();
    QProcess iconv;
    iconv.setStandardOutputFile(QProcess::nullDevice());
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("GB18030"), QStringLiteral("-t"),
                                          QStringLiteral("UTF-8"), path});
    if (!iconv.waitForFinished(-1) || iconv.exitCode() != 0)
        return 0;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A 50 MB text of long lines opened from outside the course folder and, as the learner agrees,
// converted into the practice format and opened again. The conversion streams: the peak memory
// must not grow with the text. iconv decodes the same file between the runs: `vs_iconv` is the
// ratio of the two medians.
void BM_Convert50MB(benchmark::State &state)
{
    TutorFixture b;
    const QString source = b.path(QStringLiteral("elsewhere/long.txt"));
    const QString converted = b.practice(QStringLiteral("long.txt"));
    const QString paragraph = QString(kLine).repeated(4) + QStringLiteral("Wubi 86, a test of conversion.");
    const qint64 lineBytes = QByteArray(QStringEncoder("GB18030").encode(paragraph)).size() + 2;
    const qint64 lines = 50LL * 1000 * 1000 / lineBytes;
    writeLines(source, paragraph, lines);
    b.tutor();   // started before the peak is taken, as the program is before a text is opened
    const long before = peakResidentKb();
    std::vector<double> convertMs, yardstickMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        b.messages.answers = {MsgResult::Ok};
        b.open(source);
        QString line = b.tutor().exercise().line();
        benchmark::DoNotOptimize(line);
        convertMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (b.tutor().exercise().textPath() != converted) {
            state.SkipWithError("the text was not converted");
            break;
        }
        state.PauseTiming();
        yardstickMs.push_back(iconvMs(source));
        state.ResumeTiming();
    }
    state.counters["convert_median_ms"] = medianOf(convertMs);
    state.counters["iconv_median_ms"] = medianOf(yardstickMs);
    state.counters["vs_iconv"] = medianOf(convertMs) / std::max(medianOf(yardstickMs), 1e-9);
    state.counters["source_MB"] = QFileInfo(source).size() / 1e6;
    state.counters["peak_growth_MB"] = (peakResidentKb() - before) / 1024.0;
    state.SetBytesProcessed(state.iterations() * QFileInfo(source).size());
}
BENCHMARK(BM_Convert50MB)->Unit(benchmark::kMillisecond)->Iterations(5);

// Opening a text of 1,000,000 lines whose progress file says line 999,990.
void BM_OpenAtSavedLine(benchmark::State &state)
{
    TutorFixture b;
    const QString path = b.practice(QStringLiteral("million.txt"));
    writeLines(path, QStringLiteral("我们一起学习五笔字型输入法"), 1000000);
    Tutor &tutor = b.tutor();
    for (auto _ : state) {
        state.PauseTiming();
        writeBytes(b.progress(QStringLiteral("million")), le32(999990));
        state.ResumeTiming();
        b.open(path);
        if (tutor.exercise().lineNumber() != 999990) {
            state.SkipWithError("did not resume at the saved line");
            break;
        }
    }
}
BENCHMARK(BM_OpenAtSavedLine)->Unit(benchmark::kMillisecond);

// The hints for the next line's first character with pictures and codes always on (F2, then F4),
// on the built dictionary and pictures: two look-ups and three picture loads, the pictures decoded
// for real. Each line starts one character further into a text of common characters.
void BM_HintsWithCodes(benchmark::State &state)
{
    TutorFixture b;
    const QString program = QStringLiteral(ORVANE_PROGRAM_FOLDER);
    QFile::link(program + QStringLiteral("/CiKu.db"), b.path(QStringLiteral("CiKu.db")));
    QFile::link(program + QStringLiteral("/拆字图"), b.path(QStringLiteral("拆字图")));
    const QString text = QStringLiteral("的一是了我不人在他有这个上们来到时大地为子中你说生国年着就那和要她出也得里后自以会家可下而过天去能对小多然于心学么之都好看起发当没成只如事把还用第样道想作种开美总从无情己面最女但现前些所同日手又行意动方期它头经长儿回位分爱老因很给名法间斯知世什两次使身者被高已亲其进此话常与活正感");
    QString lines;
    for (qsizetype at = 0; at + 24 < text.size(); ++at)
        lines += text.mid(at, 24) + QStringLiteral("\r\n");
    const QString practice = b.practice(QStringLiteral("common.txt"));
    writeText(practice, lines);

    QtPictureLoader pictures;
    Tutor tutor(b.dir.path(), Platform{b.messages, b.dialogs, b.sounds, b.clock, pictures});
    if (!tutor.wubi().dictionary().isOpen()) {
        state.SkipWithError("build the program folder first: no CiKu.db");
        return;
    }
    b.dialogs.opens.push_back(practice);
    tutor.keyPress(Key::F10, false);
    tutor.keyPress(Key::F2, true);
    tutor.keyPress(Key::F4, true);
    const MainWindowModel &shown = tutor.model();
    if (tutor.exercise().textPath() != practice || !tutor.hintModes().codesAlways
        || shown.characterPicture.picture.isEmpty()
        || (shown.characterCode[0].caption.isEmpty() && shown.wordCode[0].caption.isEmpty())) {
        state.SkipWithError("no text open with pictures and codes shown");
        return;
    }
    for (auto _ : state)
        tutor.showNextLine();
    state.counters["fallbacks"] = shown.largeCharacter.visible ? 1 : 0;
}
BENCHMARK(BM_HintsWithCodes)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace orvane::test

BENCHMARK_MAIN();
