#pragma once
// The typing tutor behind the main window: everything the window shows and does, without widgets.
// It owns the exercise, the hint modes and hints, the region-chart choice, the text sources, the
// Wubi data, and the learner's record with what typing puts into it; it keeps the model of the
// window's controls and says what the learner is told. The window forwards each event here and renders
// `model()` afterwards. The lookup window and the 错字本 get their own components from it.
#include <QString>
#include <vector>

#include "engine/base/platform.h"
#include "engine/exercise/exercise.h"
#include "engine/record/learner_record.h"
#include "engine/record/practice_recorder.h"
#include "engine/sources/text_sources.h"
#include "engine/tutor/keys.h"
#include "engine/tutor/main_window_model.h"
#include "engine/tutor/mistake_book.h"
#include "engine/wubi/character_lookup.h"
#include "engine/wubi/hint_modes.h"
#include "engine/wubi/hints.h"
#include "engine/wubi/region_charts.h"
#include "engine/wubi/wubi_data.h"

namespace orvane {

// The controls the pointer can be over or click: the picture buttons, the first region chart and
// the cover of the hint area.
enum class Spot {
    Background,
    LocalTextButton, SharedTextButton, LocalTextButtonLit, SharedTextButtonLit,
    SettingsButton, LookupButton, AboutButton, SettingsButtonLit, LookupButtonLit, AboutButtonLit,
    MistakeBookButton, MistakeBookButtonLit,
    FirstChart, HintCover, Other
};

// Which secondary window a click asks the window to show.
enum class SecondaryWindow { None, Settings, Lookup, About, MistakeBook };

class Tutor {
public:
    // `dataFolder` is the account's data folder: it holds the learner's record (opened by windowShown), and
    // the progress files and converted copies that the program folder cannot take. Without one no record is kept.
    Tutor(const QString &programFolder, Platform platform, const QString &dataFolder = {});
    // Quitting ends the stretch of practice being recorded.
    ~Tutor();
    Tutor(const Tutor &) = delete;
    Tutor &operator=(const Tutor &) = delete;

    // --- events from the window ---
    // The window is on screen: opens the learner's record, and says once when it cannot be used.
    void windowShown();
    // The window closes: the stretch being recorded ends at this moment and the clock stops.
    void windowClosed();
    // The input box's text changed (typed, committed by the input method, or deleted).
    void inputChanged(const QString &text);
    // One key press, from the input box or the window. Returns true when the key is consumed
    // (the input box must not handle it any further).
    bool keyPress(Key key, bool inputBoxHasFocus);
    // The secondary window a key asked for since the last call (Insert: the 错字本).
    SecondaryWindow takeWindowRequest();
    // The one-second tick of the running figures.
    void clockTick();
    void mouseMove(Spot spot);
    SecondaryWindow click(Spot spot);

    // --- what the keys and buttons start ---
    void chooseLocalText();  // F10: the open dialog, then the text chosen (cancelled: the text open again)
    // A text of the learner's at its saved line, as if chosen in the open dialog.
    void openLocalText(const QString &path);
    void openSharedText();   // F11: the text named in 远程内容.ini
    void showNextLine();     // the next line of the text, from its start again after the last
    // 练习错字: writes the practice text made from the book and opens it; the 错字本 tells the learner
    // why nothing opened (an empty book, a record or a file that cannot be used).
    MistakePractice practiseMistakes();
    // Writes the stretch of practice going on into the record, so that its figures show up to now.
    void saveStretch();
    // What typing gives the record is kept until writeRecords(), which the window calls once the frame
    // of the keystroke is on screen, so that no keystroke waits for the disk; without this call each
    // keystroke is written at once. Anything that reads or ends the stretch writes them first.
    void writeRecordsAfterFrames() { recordsAfterFrames_ = true; }
    bool hasRecordsToWrite() const { return !pendingCommits_.empty(); }
    void writeRecords();
    QString mistakePracticePath() const;

    // The hints of the character after the next, while the pictures show after every change (F2): the
    // window readies their pictures once a frame is on screen, for the keystroke to come. None otherwise.
    std::optional<HintView> hintsAfterNext();

    // --- the components of the other windows, on this tutor's data ---
    CharacterLookup characterLookup() { return CharacterLookup(wubi_); }
    MistakeBook mistakeBook();

    // --- read-only views ---
    const MainWindowModel &model() const { return model_; }
    const Exercise &exercise() const { return exercise_; }
    const HintModes &hintModes() const { return hintModes_; }
    ChartChoice chartChoice() const { return chartChoice_; }
    const WubiData &wubi() const { return wubi_; }
    const LearnerRecord &record() const { return record_; }
    const QString &programFolder() const { return folder_; }

private:
    friend struct TutorProbe;   // tests: write the record directly, as another window of the learner would

    // Sets the input box's text from code; the change is handled at once, as one of the learner's.
    void setInputText(const QString &text);
    bool windowKey(Key key);     // keys that act alike at window level and in the box
    bool inputBoxKey(Key key);   // the input box's own keys; true when the box must not see it
    void hintKey(HintEvent event);
    void applyHintStep(const HintStep &step);
    void showHints();            // the hints for the next character, when hints are shown
    void chooseChart(ChartChoice choice);
    void finishLine();
    void restartText();
    void tellProgress(ProgressSave save);
    void startOpening();         // figures reset, the box emptied: before any text is opened
    void openChosenText(const QString &path);
    FileDialogSettings practiceTextDialog() const;   // the open and save dialogs of practice texts
    void resetFigures();
    bool convertLongText();      // the learner agreed; false when the text is practised as it is
    void textFailed();           // a practice text that cannot be opened or read
    void closePractice();        // no text open: line hidden, input box disabled, hints off
    void enablePractice();
    void playSound(const QString &name);
    void message(const QString &text, MsgIcon icon);
    ExerciseFigures figures();
    void endStretch();
    void reportRecordFailure();     // once per run

    QString folder_;
    Platform platform_;
    MainWindowModel model_;
    Exercise exercise_;
    HintModes hintModes_;
    ChartChoice chartChoice_ = ChartChoice::None;
    WubiData wubi_;
    Hints hints_;
    TextSources sources_;
    QString dataFolder_;
    LearnerRecord record_;
    PracticeRecorder recorder_;
    bool recordFailureReported_ = false;
    // A counted change of the box, as the recorder takes it.
    struct PendingCommit {
        QString text, line;
        int lineNumber;
        QString before, after;
        ExerciseFigures figures;
    };
    std::vector<PendingCommit> pendingCommits_;
    bool recordsAfterFrames_ = false;
    SecondaryWindow windowRequest_ = SecondaryWindow::None;
};

} // namespace orvane
