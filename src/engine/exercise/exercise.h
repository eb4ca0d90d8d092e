#pragma once
// One exercise on one practice text: the text being read line by line, the line shown, the typing
// position in it, the keystroke counters with the moment the clock started, and the line reached,
// kept in the text's progress file. It holds no window state: the tutor shows what it reports.
#include <QString>
#include <cstdint>
#include <optional>

#include "engine/exercise/progress_file.h"
#include "engine/files/readable_file.h"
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

enum class ProgressSave { Saved, Failed, FailedAgain };   // FailedAgain: already reported for this text

class Exercise {
public:
    // --- the practice text ---
    const QString &textPath() const { return textPath_; }
    void setTextPath(const QString &path) { textPath_ = path; }
    bool isSharedText() const { return sharedText_; }
    void setSharedText(bool shared) { sharedText_ = shared; }
    // Opens textPath() from its start; false when it cannot be opened.
    bool openText() { return text_.open(openReadable(textPath_).device); }
    void closeText() { text_.close(); }
    bool textAtEnd() { return text_.atEnd(); }
    bool textFailed() const { return text_.failed(); }
    // Reads the next field of the text into the line, keeping at most `keep` characters; returns its
    // full length, or -1 when the text could not be read.
    qint64 readLine(qint64 keep) { return text_.readField(&line_, keep); }
    // Reads on until the line `resumeLine` is next; false when the text could not be read.
    bool skipTo(std::int32_t resumeLine);
    FieldReader &textReader() { return text_; }
    const FieldReader &textReader() const { return text_; }

    // --- the line and the typing position ---
    const QString &line() const { return line_; }
    void cutLine(int length) { line_.truncate(length); }
    // A new line starts: nothing typed, nothing counted in the box.
    void clearLine();
    // The number of characters in the box at the last counted keystroke (-1 after a Backspace in an
    // empty box, until the next keystroke or line).
    std::int16_t position() const { return position_; }
    void setPosition(std::int16_t position) { position_ = position; }
    // The box's text at the last counted keystroke, shortened by Backspace.
    const QString &countedInput() const { return countedInput_; }
    void clearCountedInput() { countedInput_.clear(); }

    // A change of the box: a grown text counts a keystroke for each new character (a surrogate pair is
    // one character) and compares each with the line.
    Keystroke count(const QString &boxText);
    // Whether the character counted at the 1-based `place` of the box matches the line there.
    bool typedRightAt(int place) const;
    // Backspace, before the box deletes its last character (both halves of a surrogate pair). Returns
    // the last place taken back; the cells after position() up to it go back to white.
    std::int16_t takeBack(const QString &boxText);

    // --- counters and clock ---
    struct Counters {
        std::int16_t keystrokes = 0;        // stop at 32,767
        std::int16_t rightKeystrokes = 0;
    };
    const Counters &counters() const { return counters_; }
    Counters &counters() { return counters_; }
    // Day-clock reading of the first counted keystroke; 0 while the clock has not started.
    float clockStart() const { return clockStart_; }
    void startClock(float now) { clockStart_ = now; }
    void resetFigures();
    // Seconds since the clock started, across midnight.
    float elapsed(float now) const;

    // --- progress ---
    // The 1-based number of the line shown.
    std::int32_t lineNumber() const { return lineNumber_; }
    void setLineNumber(std::int32_t line) { lineNumber_ = line; }
    // Opens the text's progress file and reads the line to resume at (a new file starts at 1);
    // nothing when the file cannot be read and written.
    std::optional<std::int32_t> openProgress(const QString &path);
    void closeProgress() { progress_.close(); }
    bool remembersProgress() const { return remembersProgress_; }
    void setRemembersProgress(bool remembers) { remembersProgress_ = remembers; }
    ProgressSave saveProgress(std::int32_t line);
    ProgressFile &progressFile() { return progress_; }
    const ProgressFile &progressFile() const { return progress_; }

private:
    QString textPath_;
    bool sharedText_ = false;
    FieldReader text_;
    QString line_;
    std::int16_t position_ = 0;
    QString countedInput_;
    Counters counters_;
    float clockStart_ = 0;
    std::int32_t lineNumber_ = 0;
    ProgressFile progress_;
    bool remembersProgress_ = false;
    bool progressFailureReported_ = false;   // one report per opened text, not one per line
};

} // namespace orvane
