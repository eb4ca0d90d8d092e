#pragma once
// Converting a text, local or on a share, into a practice file (engine/text/practice_format.h) that
// the program folder keeps.
#include <QString>

namespace orvane {

enum class ConversionOutcome {
    Converted,
    CannotCreate,   // the target could not be created: nothing was written
    CannotOpen,     // the source could not be opened: nothing was written
    ReadFailed,     // the source broke off while it was read: nothing was written
    WriteFailed,    // the target could not be written whole: nothing was written
};

// Converts the text file `source` into a practice file at `target`, which appears only when it is
// complete. The target is created before the source is opened, so a share is not asked when nothing
// could be written. The source is read field by field, so memory does not grow with it.
ConversionOutcome convertToPracticeFile(const QString &source, const QString &target);

} // namespace orvane
