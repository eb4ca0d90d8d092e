#pragma once
// What a learner's typing puts into the record. A stretch runs from its first counted keystroke to
// its end (the text closed, another opened, F12, quitting) and keeps its own counts and figures.
// Each commit is checked character by character against the line: right characters are right
// tries, and the first wrong one is the mistake; the rest of that commit (a word from the input
// method that went wrong at its start) is not held against the learner. A place of the line counts
// once, right or wrong, however often it is taken back and typed again, until the line changes. Only
// characters worth practising (those with a Wubi code) go into the book; other misses count in the
// figures only.
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "engine/base/platform.h"
#include "engine/record/learner_record.h"

namespace orvane {

// The exercise's counters and clock at one moment.
struct ExerciseFigures {
    int keystrokes = 0;
    int rightKeystrokes = 0;
    double elapsed = 0;   // seconds on the exercise clock
};

class PracticeRecorder {
public:
    // `worthPractising` tells whether a character belongs in the book.
    PracticeRecorder(LearnerRecord &record, std::function<bool(QChar)> worthPractising)
        : record_(record), worthPractising_(std::move(worthPractising))
    {
    }

    // A counted change of the input box on line `lineNumber` of `text`: `before` was counted already,
    // `after` is the box now. `figures` are taken before the change was counted: a stretch that
    // starts here starts from them. The clock is read only for what is written: reading local time costs
    // more than the rest of a keystroke's recording.
    void commit(const QString &text, const QString &line, int lineNumber, const QString &before, const QString &after,
                const ExerciseFigures &figures, DayClock &clock);   // `text` is recorded under its file name
    // A new line: none of its places has counted yet.
    void newLine() { counted_.clear(); }
    // Writes the open stretch as it stands (at the end of each line, so that little is lost on a crash).
    void saveStretch(const ExerciseFigures &figures, const QDateTime &at);
    // Forgets the open stretch (saved first by saveStretch): the next keystroke starts another.
    void closeStretch() { stretch_.reset(); }
    bool stretchOpen() const { return stretch_.has_value(); }

private:
    struct OpenStretch {
        qint64 id;
        Stretch stretch;
        ExerciseFigures base;
    };
    Stretch stretchAt(const ExerciseFigures &figures, const QDateTime &at) const;

    LearnerRecord &record_;
    std::function<bool(QChar)> worthPractising_;
    std::optional<OpenStretch> stretch_;
    std::vector<qsizetype> counted_;   // places of the line already recorded, right or wrong
};

// The practice text made from the book's characters worth practising: the weakest first, in groups of
// eight, each group typed three times over so that no character follows itself (a character alone is
// typed three times); lines of at most `lineLength`.
QStringList mistakePracticeLines(const std::vector<WeakCharacter> &book, int lineLength,
                                 const std::function<bool(QChar)> &worthPractising);

} // namespace orvane
