#pragma once
// Turning any text into the practice format: half-width characters become full-width, quote marks
// go, closing punctuation never starts a line, and the stream is cut into lines of 24 characters.
#include <QString>
#include <functional>

namespace orvane {

constexpr int kLineLength = 24;

// The character as written into a practice file; a null QChar when it is left out.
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
