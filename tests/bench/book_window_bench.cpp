// The 错字本 window after a year of one learner's work, as the learner meets it: from the click to the
// window painted with its first rows (pictures decoded and scaled, codes looked up), and the chart of
// every day drawn afresh. Offscreen, on the built program folder.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "tests/bench/learner_year.h"
#include "tests/common/tutor_fixture.h"
#include "ui/mistake_book_window.h"
#include "ui/progress_chart.h"
#include "ui/qt_platform.h"

namespace orvane::test {
namespace {

// A running tutor on the program folder with the year's record, as when the learner clicks the button.
struct Program {
    explicit Program(benchmark::State &state)
    {
        QString why;
        if (!copyLearnerYear(QStringLiteral(ORVANE_BENCH_CACHE), data.filePath(QStringLiteral("history.db")), &why)) {
            state.SkipWithError(("no year of practice: " + why).toStdString().c_str());
            return;
        }
        tutor = std::make_unique<Tutor>(QStringLiteral(ORVANE_PROGRAM_FOLDER),
                                        Platform{fakes.messages, fakes.dialogs, fakes.sounds, fakes.clock, pictures},
                                        data.path());
        tutor->windowShown();   // opens the record
        fakes.clock.day = afterLearnerYear().date();
        if (!tutor->record().isOpen())
            state.SkipWithError("the year's record does not open");
    }
    QTemporaryDir data;
    Fakes fakes;
    QtPictureLoader pictures;
    std::unique_ptr<Tutor> tutor;
};

void BM_OpenBookWindow(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<Program>(state);   // nothing decoded or looked up yet
        if (!program->tutor)
            break;
        state.ResumeTiming();
        {
            MistakeBookWindow window(program->tutor->mistakeBook(), program->pictures, [](bool) {});
            window.show();
            benchmark::DoNotOptimize(window.grab());
        }
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenBookWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ChartOfEveryDay(benchmark::State &state)
{
    Program program(state);
    if (!program.tutor)
        return;
    MistakeBookWindow window(program.tutor->mistakeBook(), program.pictures, [](bool) {});
    window.show();
    ProgressChart *chart = window.chart();
    for (auto _ : state) {
        chart->setDays(program.tutor->record().days());
        benchmark::DoNotOptimize(chart->grab());
    }
    state.counters["days"] = double(chart->days().size());
}
BENCHMARK(BM_ChartOfEveryDay)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orvane::test

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
