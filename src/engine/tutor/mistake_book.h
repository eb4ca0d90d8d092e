#pragma once
// The 错字本 window without its widgets: the weak characters of the learner's record, weakest first,
// their codes and pictures looked up only for the rows that are shown, taking a character out and
// putting it back, the right tries in a row that take one out, practising them, and the record's
// figures and export. It is given the record, the Wubi data and the day clock it works on, and asks
// the main window's tutor through two hooks.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/base/platform.h"
#include "engine/record/learner_record.h"
#include "engine/wubi/wubi_data.h"

namespace orvane {

// What the window shows of a weak character beside the record's own figures.
struct WeakCharacterDetails {
    QString code;                  // as the dictionary holds it; empty when it has none
    std::array<QString, 4> keys;   // the code as capital-letter boxes
    QString picture;               // the decomposition picture when it loads; empty otherwise
};

// How 练习错字 went: the practice text opened in the main window, or what the learner is told (none
// when the main window has said why the text could not be opened).
struct MistakePractice {
    bool opened = false;
    std::optional<Notice> notice;
};

class MistakeBook {
public:
    static constexpr int kFewestToLeave = 1, kMostToLeave = 20;

    // What the book asks of the practice going on.
    struct Hooks {
        std::function<void()> saveStretch;                   // before reading: the stretch typed so far
        std::function<MistakePractice()> practise;           // 练习错字 in the main window
    };

    MistakeBook(LearnerRecord &record, WubiData &wubi, DayClock &clock, Hooks hooks);

    // Why there is no book to show, in the learner's words; empty while the record can be used.
    QString unavailableReason() const;
    bool available() const { return unavailableReason().isEmpty(); }

    // Reads the book afresh; the details are looked up again as rows are shown.
    void reload();
    int size() const { return int(characters_.size()); }
    const WeakCharacter &character(int row) const { return characters_[size_t(row)]; }
    // Looked up on first use, so that a book of thousands opens at once.
    const WeakCharacterDetails &details(int row);
    int rowOf(const QString &character) const;   // -1 when it is not in the book
    static QString lastWrongCaption(const WeakCharacter &character);   // "2026-03-02 10:00"
    // The keys to press: the code's letters, then the space bar for a code of fewer than four.
    static QString keysCaption(const WeakCharacterDetails &details);

    // Takes the character out of the book and reads the book afresh.
    bool takeOut(int row);
    // The character the next undo puts back (the last one taken out); empty when there is none.
    QString undoableTakeOut() const;
    // Puts the last character taken out back into the book, its counts as they were, and reads the
    // book afresh; its row then, or -1 when nothing was put back.
    int undoTakeOut();
    int leaveAfter() const;
    bool setLeaveAfter(int times);   // within kFewestToLeave..kMostToLeave

    // Opens the practice text made from the book in the main window.
    MistakePractice practise() { return hooks_.practise(); }

    // The save dialog of the export, first in `initialFolder`.
    static FileDialogSettings exportDialog(const QString &initialFolder);
    // Writes the record's stretches as CSV to the path chosen (".csv" added when missing); what the
    // learner is told of it: where it went, or that it could not be written.
    Notice exportRecord(const QString &chosenPath);

    QStringList texts() const;                                      // every text practised
    std::vector<DayFigures> days(const QString &text = {}) const;   // one text, or all for an empty name

private:
    LearnerRecord &record_;
    WubiData &wubi_;
    DayClock &clock_;
    Hooks hooks_;
    std::vector<WeakCharacter> characters_;
    std::vector<std::optional<WeakCharacterDetails>> details_;
    std::vector<QString> takenOut_;   // by the learner, in order: undone last first
};

} // namespace orvane
