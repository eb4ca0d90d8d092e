#pragma once
// One exercise on one practice text: the text being read line by line with the line reached kept in
// its progress file, and the typing on the line shown (position, counters, clock). It offers whole
// operations (open, next line, finish the line, restart, close) and reports what happened as values;
// the tutor decides what the learner is told and shows it.
#include <QString>
#include <cstdint>
#include <optional>

#include "engine/exercise/progress_file.h"
#include "engine/text/field_reader.h"
#include "engine/text/practice_format.h"

namespace orvane {

// What one change of the input box counted. A change that adds several characters at once (a word
// committed by the input method, a paste) counts each of them as a keystroke of its own.
struct Keystroke {
    bool counted = false;             // the text grew
    bool startsClock = false;         // it is the exercise's first: the clock starts now
    bool right = false;               // every new character matches the line
    std::int16_t firstPosition = 0;   // the 1-based place of the first new character
    std::int16_t position = 0;        // the place of the newest one
    bool finishesLine = false;        // the line's last character and the one before it match
};

// The outcome of writing the line reached. FailedAgain: the failure was already reported for this text.
enum class ProgressSave { Saved, NotKept, Failed, FailedAgain };

// How a text was opened.
struct TextOpening {
    bool opened = false;          // false: the text cannot be opened, or read up to its resume line
    bool progressKept = false;    // the line reached is saved in the progress file
    bool progressFailed = false;  // a local text whose progress file cannot be read and written
    std::int32_t resumeLine = 1;
};

// The next line of the text, read into the exercise.
struct NextLine {
    bool read = false;            // false: the text could not be read
    QString preview;              // up to the preview length of the field read, for the conversion question
    qint64 fullLength = 0;        // the field's full length; longer than a line means it is not in the practice format
    bool wrapped = false;         // the text was used up and started again at its first line
};

class Exercise {
public:
    // --- the practice text ---
    // Opens a text of the learner's at the line its progress file has reached (a new file starts at 1).
    // Without a usable progress file it is practised from its first line, and nothing is remembered.
    TextOpening openLocal(const QString &path, const QString &progressPath);
    // Opens the shared text from its first line: a shared text never remembers a line.
    TextOpening openShared(const QString &path);
    // Reads the next line, from the text's start again after the last; the line keeps at most a line's
    // length, and nothing is typed on it yet.
    NextLine nextLine(qint64 previewLength);
    // The line shown is done: the line reached moves on, and is saved when the text remembers it.
    ProgressSave finishLine();
    // Back to the first line, remembered so; the text is read from its start again. False with the text
    // closed when it cannot be opened again.
    bool restart(ProgressSave *progress);
    // The text read so far is let go (its path and progress stay); the line reached goes back to the
    // first, remembered so.
    ProgressSave startFromFirstLine();
    // No text open: nothing read, nothing shown, no progress file.
    void close();

    const QString &textPath() const { return textPath_; }
    bool isSharedText() const { return sharedText_; }
    bool remembersProgress() const { return remembersProgress_; }
    std::int32_t lineNumber() const { return lineNumber_; }   // 1-based, of the line shown
    const FieldReader &textReader() const { return text_; }
    const ProgressFile &progressFile() const { return progress_; }

    // --- the typing on the line ---
    const QString &line() const { return line_; }
    // The number of characters in the box at the last counted keystroke (-1 after a Backspace in an
    // empty box, until the next keystroke or line).
    std::int16_t position() const { return position_; }
    // The box's text at the last counted keystroke, shortened by Backspace.
    const QString &countedInput() const { return countedInput_; }
    // The box was emptied by the program: nothing in it counts.
    void clearInput();

    // A change of the box: a grown text counts a keystroke for each new character (a surrogate pair is
    // one character) and compares each with the line.
    Keystroke count(const QString &boxText);
    // Whether the character counted at the 1-based `place` of the box matches the line there.
    bool typedRightAt(int place) const;
    // Backspace, before the box deletes its last character (both halves of a surrogate pair). Returns
    // the last place taken back; the cells after position() up to it go back to untyped.
    std::int16_t takeBack(const QString &boxText);

    // --- counters and clock ---
    struct Counters {
        std::int16_t keystrokes = 0;        // stop at 32,767
        std::int16_t rightKeystrokes = 0;
    };
    const Counters &counters() const { return counters_; }
    // Day-clock reading of the first counted keystroke; none while the clock has not started.
    std::optional<float> clockStart() const { return clockStart_; }
    void startClock(float now) { clockStart_ = now; }
    // The clock stops and the counters go back to nought.
    void resetFigures();
    // Seconds since the clock started, across midnight; 0 before it starts.
    float elapsed(float now) const;

private:
    friend struct ExerciseProbe;   // tests: counters near their limit without typing 32,767 keys

    TextOpening openText(const QString &path, bool shared);
    bool openTextFile();
    bool skipTo(std::int32_t resumeLine);   // false when the text could not be read
    void clearLine();
    std::optional<std::int32_t> openProgress(const QString &path);
    ProgressSave saveProgress(std::int32_t line);

    QString textPath_;
    bool sharedText_ = false;
    FieldReader text_;
    std::int32_t lineNumber_ = 0;
    ProgressFile progress_;
    bool remembersProgress_ = false;
    bool progressFailureReported_ = false;   // one report per opened text, not one per line

    QString line_;
    std::int16_t position_ = 0;
    QString countedInput_;
    Counters counters_;
    std::optional<float> clockStart_;
};

} // namespace orvane
