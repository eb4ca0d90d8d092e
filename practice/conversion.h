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

} // namespace orvane
