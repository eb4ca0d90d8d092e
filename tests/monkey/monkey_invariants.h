#pragma once
// The monkey's invariants: what must hold after each step. The step's own checks compare the
// tutor with its state before the step (counting, messages, files written); the state's checks
// hold between any two steps, whoever acted.
#include <QString>
#include <cstdint>
#include <string>

#include "tests/monkey/file_watcher.h"
#include "tests/monkey/monkey_actions.h"

namespace orvane::test::monkey {

// The tutor's state before a step, as the step's checks compare with it.
struct Before {
    QString textPath;
    bool remembersProgress = false;
    std::int16_t keystrokes = 0, rightKeystrokes = 0;
    std::int32_t lineNumber = 0;
};
Before capture(const Tutor &tutor);

class Invariants {
public:
    // Takes the state the next step starts from.
    void takeBefore(const Stage &stage) { before_ = capture(stage.tutor()); }
    const Before &before() const { return before_; }

    // Checks that belong to what a step of the learner did: counting, messages and files written.
    std::string checkStep(Stage &stage, FileWatcher &files);
    // Checks that hold between any two steps.
    std::string checkState(Stage &stage, FileWatcher &files) const;

private:
    Before before_;
    int start_ = 0;                // the start of the program the message counts belong to
    int dictionaryMessages_ = 0;   // since the program started
    int progressMessages_ = 0;     // since the text was opened
};

} // namespace orvane::test::monkey
