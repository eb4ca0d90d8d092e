#pragma once
// Tests only: sets the counters of a tutor's exercise near their limit, which typing would take 32,767
// keys to reach. The exercise is the tutor's own member, never a const object.
#include "engine/exercise/exercise.h"

namespace orvane {

struct ExerciseProbe {
    static void setCounters(const Exercise &exercise, std::int16_t keystrokes, std::int16_t rightKeystrokes)
    {
        Exercise::Counters &c = const_cast<Exercise &>(exercise).counters_;
        c.keystrokes = keystrokes;
        c.rightKeystrokes = rightKeystrokes;
    }
};

} // namespace orvane
