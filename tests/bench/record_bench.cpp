// Speed of the learner's record after a year of one learner's work: opening it with the book of weak
// characters, the chart's figures per day, the export, and what recording adds to each keystroke of
// the change handler. The year is written once per generator version in the build tree, then copied.
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <numeric>
#include <random>

#include "engine/record/learner_record.h"
#include "engine/text/practice_format.h"
#include "tests/bench/learner_year.h"
#include "tests/common/tutor_fixture.h"

namespace orvane::test {
namespace {

bool copyYear(benchmark::State &state, const QString &target)
{
    QString why;
    if (copyLearnerYear(QStringLiteral(ORVANE_BENCH_CACHE), target, &why))
        return true;
    state.SkipWithError(("no year of practice: " + why).toStdString().c_str());
    return false;
}

// The year's record in `dir`; for a range of 1, with every common character missed once more on its
// last evening, so that all of them are in the book (as after a raised number of right tries to leave).
QString yearWithBook(benchmark::State &state, const QTemporaryDir &dir)
{
    const QString file = dir.filePath(QStringLiteral("history.db"));
    if (!copyYear(state, file))
        return {};
    if (state.range(0) == 1) {
        LearnerRecord record(file);
        const QDateTime evening = afterLearnerYear().addSecs(-12 * 3600);
        bool added = record.open();
        for (const QChar c : commonCharacters())
            added = added && record.recordMistake(c, QStringLiteral("错"), {}, 1, evening);
        if (!added) {
            state.SkipWithError("could not add to the book");
            return {};
        }
    }
    state.SetLabel(state.range(0) == 1 ? "every common character in the book" : "the year's book");
    return file;
}

// What the learner waits for on asking for the book: the record opened (as at start-up) and read.
void BM_OpenRecordAndBook(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = yearWithBook(state, dir);
    if (file.isEmpty())
        return;
    std::size_t characters = 0;
    for (auto _ : state) {
        auto record = std::make_unique<LearnerRecord>(file);
        if (!record->open()) {
            state.SkipWithError(record->error().toStdString().c_str());
            break;
        }
        characters = record->book(afterLearnerYear()).size();
        state.PauseTiming();
        record.reset();   // closing writes the log back into the file: not part of opening
        state.ResumeTiming();
    }
    state.counters["book_characters"] = double(characters);
    state.counters["file_MB"] = QFileInfo(file).size() / 1e6;
}
BENCHMARK(BM_OpenRecordAndBook)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The book alone, read again on a record already open (after taking a character out, say).
void BM_Book(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = yearWithBook(state, dir);
    if (file.isEmpty())
        return;
    LearnerRecord record(file);
    record.open();
    for (auto _ : state)
        benchmark::DoNotOptimize(record.book(afterLearnerYear()));
}
BENCHMARK(BM_Book)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The chart's speed and accuracy per day: over every text (0), or over the most practised one (1).
void BM_ChartDays(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("history.db"));
    if (!copyYear(state, file))
        return;
    LearnerRecord record(file);
    record.open();
    const QString text = state.range(0) == 0 ? QString() : learnerYearTexts().front();
    std::size_t days = 0;
    for (auto _ : state)
        days = record.days(text).size();
    state.counters["days"] = double(days);
    state.SetLabel(text.isEmpty() ? "all texts" : "one text");
}
BENCHMARK(BM_ChartDays)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The year's stretches written out for a spreadsheet.
void BM_ExportCsv(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("history.db"));
    if (!copyYear(state, file))
        return;
    LearnerRecord record(file);
    record.open();
    for (auto _ : state)
        if (!record.exportCsv(dir.filePath(QStringLiteral("year.csv")))) {
            state.SkipWithError("not written");
            break;
        }
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);

// A tutor on a text of the characters the learner types most, typing one character a keystroke and
// about one in twenty wrong, never the last two of a line (a line ends only on those typed right);
// with the year's record, or with none.
class Typist {
public:
    static constexpr double kWrongShare = 0.05;

    Typist(benchmark::State &state, bool withRecord)
    {
        if (withRecord) {
            if (!copyYear(state, fixture_.recordFile()))
                return;
        } else {
            fixture_.dataFolder.clear();
        }
        fixture_.clock.day = afterLearnerYear().date();
        const QString text = typicalText(kLineLength * 2000, 24);
        QString lines;
        for (qsizetype at = 0; at < text.size(); at += kLineLength)
            lines += text.mid(at, kLineLength) + QStringLiteral("\r\n");
        const QString practice = fixture_.practice(QStringLiteral("common.txt"));
        writeText(practice, lines);
        fixture_.open(practice);
        if (fixture_.tutor().exercise().textPath() != practice)
            state.SkipWithError("the practice text did not open");
        else if (fixture_.tutor().record().isOpen() != withRecord)
            state.SkipWithError(withRecord ? "the year's record did not open" : "a record was kept");
        else
            ready_ = true;
    }
    bool ready() const { return ready_; }
    // Still typing within the line, not past an end that was missed.
    bool onTrack()
    {
        Tutor &tutor = fixture_.tutor();
        return tutor.model().inputBox.text.size() <= tutor.exercise().line().size();
    }

    // One more character in the box: the one due, or now and then another.
    void keystroke() { fixture_.tutor().inputChanged(nextBox()); }
    // The same, timed: how long the change handler took, and whether the keystroke finished a line
    // (which saves the stretch).
    struct Timed {
        double us;
        bool finishedLine;
    };
    Timed timedKeystroke()
    {
        const QString box = nextBox();
        const auto start = std::chrono::steady_clock::now();
        fixture_.tutor().inputChanged(box);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        return {us, fixture_.tutor().model().inputBox.text.isEmpty()};
    }

private:
    QString nextBox()
    {
        Tutor &tutor = fixture_.tutor();
        const QString &box = tutor.model().inputBox.text;
        const QString &line = tutor.exercise().line();
        QChar typed = box.size() < line.size() ? line.at(box.size()) : QChar(u'的');
        if (makesMistake_(random_) && box.size() < line.size() - 2)
            typed = typed == QChar(u'错') ? QChar(u'字') : QChar(u'错');
        return box + typed;
    }

    TutorFixture fixture_;
    bool ready_ = false;
    std::mt19937 random_{5};
    std::bernoulli_distribution makesMistake_{kWrongShare};
};

// The change handler per keystroke, with no record (0) or the year's (1): the difference of the
// two medians is the mean time that recording adds to a keystroke.
void BM_KeystrokeRecorded(benchmark::State &state)
{
    Typist typist(state, state.range(0) == 1);
    if (!typist.ready())
        return;
    for (auto _ : state)
        typist.keystroke();
    if (!typist.onTrack())
        state.SkipWithError("typed past the end of a line");
    state.SetLabel(state.range(0) == 1 ? "a year's record" : "no record");
}
BENCHMARK(BM_KeystrokeRecorded)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

double percentile(std::vector<double> values, double fraction)
{
    const auto at = values.begin() + std::ptrdiff_t(fraction * double(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

// Two tutors typing the same keystrokes in turn, one without a record and one with the year's, each
// keystroke timed: the median keystroke of each and what the record adds to it, with the slow tail,
// also apart for the keystrokes within a line and for those that finish one (and save the stretch).
void BM_RecordingAddedPerKeystroke(benchmark::State &state)
{
    Typist without(state, false), with(state, true);
    if (!without.ready() || !with.ready())
        return;
    std::vector<double> withoutUs, withUs, withinLineUs, lineEndUs;
    for (auto _ : state) {
        withoutUs.push_back(without.timedKeystroke().us);
        const Typist::Timed t = with.timedKeystroke();
        withUs.push_back(t.us);
        (t.finishedLine ? lineEndUs : withinLineUs).push_back(t.us);
    }
    if (!without.onTrack() || !with.onTrack()) {
        state.SkipWithError("typed past the end of a line");
        return;
    }
    const double medianWithout = percentile(withoutUs, 0.5), medianWith = percentile(withUs, 0.5);
    state.counters["median_without_us"] = medianWithout;
    state.counters["median_with_us"] = medianWith;
    state.counters["median_added_us"] = medianWith - medianWithout;
    state.counters["mean_added_us"] = (std::accumulate(withUs.begin(), withUs.end(), 0.0)
                                       - std::accumulate(withoutUs.begin(), withoutUs.end(), 0.0))
                                      / double(withUs.size());
    state.counters["p99_with_us"] = percentile(withUs, 0.99);
    state.counters["p999_with_us"] = percentile(withUs, 0.999);
    state.counters["max_with_us"] = *std::max_element(withUs.begin(), withUs.end());
    if (!withinLineUs.empty()) {
        state.counters["within_line_p999_us"] = percentile(withinLineUs, 0.999);
        state.counters["within_line_max_us"] = *std::max_element(withinLineUs.begin(), withinLineUs.end());
    }
    if (!lineEndUs.empty()) {
        state.counters["line_end_median_us"] = percentile(lineEndUs, 0.5);
        state.counters["line_end_max_us"] = *std::max_element(lineEndUs.begin(), lineEndUs.end());
    }
}
BENCHMARK(BM_RecordingAddedPerKeystroke)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
} // namespace orvane::test

BENCHMARK_MAIN();
