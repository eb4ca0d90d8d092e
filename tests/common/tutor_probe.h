#pragma once
// Tests only: the tutor's own learner's record, to fill it or change it as another window of the same
// learner would, and see the tutor go on with it.
#include "engine/tutor/tutor.h"

namespace orvane {

struct TutorProbe {
    static LearnerRecord &record(Tutor &tutor) { return tutor.record_; }
};

} // namespace orvane
