#pragma once
// Turning any text into the practice format: half-width characters become full-width, quote marks
// go, closing punctuation never starts a line, and the stream is cut into lines of 24 characters.
#include <QString>
#include <functional>

namespace orvane {

constexpr int kLineLength = 24;

// The quote marks that a practice file never holds: they are left out.
bool leftOut(QChar c);

// The character as written into a practice file (for one that is not left out).
QChar toPracticeChar(QChar c);

// The punctuation that is dropped instead of starting a line.
bool keptOffLineStart(QChar c);

class PracticeLineBuilder {
public:
    explicit PracticeLineBuilder(std::function<void(const QString &)> onFullLine)
        : onFullLine_(std::move(onFullLine)) { line_.reserve(kLineLength); }

    void feed(QStringView text);
    const QString &pending() const { return line_; }   // the last, shorter line

private:
    std::function<void(const QString &)> onFullLine_;
    QString line_;
};

enum class ConversionOutcome {
    Converted,
    CannotCreate,   // the target could not be created: nothing was written
    CannotOpen,     // the source could not be opened: nothing was written
    ReadFailed,     // the source broke off while it was read: nothing was written
    WriteFailed,    // the target could not be written whole: nothing was written
};

// Converts the text file `source` into a practice file at `target`, which appears only when it is
// complete. The source is read field by field, so memory does not grow with it.
ConversionOutcome convertToPracticeFile(const QString &source, const QString &target);

} // namespace orvane
