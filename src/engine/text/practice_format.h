#pragma once
// Turning any text into the practice format: half-width characters become full-width, quote marks
// go, closing punctuation never starts a line, and the stream is cut into lines of 24 characters.
#include <QString>
#include <functional>

namespace orvane {

constexpr int kLineLength = 24;

// The quote marks that a practice file never holds: they are left out.
inline bool leftOut(QChar c)
{
    return c == u'"' || c == u'\'' || c == QChar(0xFF07);
}

// The character as written into a practice file (for one that is not left out).
inline QChar toPracticeChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u' ')
        return QChar(0x3000);
    if (u >= 0x21 && u <= 0x7E)
        return QChar(char16_t(u + 0xFEE0));
    return c;
}

// The punctuation that is dropped instead of starting a line.
bool keptOffLineStart(QChar c);

class PracticeLineBuilder {
public:
    explicit PracticeLineBuilder(std::function<void(const QString &)> onFullLine)
        : onFullLine_(std::move(onFullLine)), line_(kLineLength, Qt::Uninitialized) {}

    void feed(QStringView text);
    QString pending() const { return line_.left(size_); }   // the last, shorter line

private:
    void finishLine();

    std::function<void(const QString &)> onFullLine_;
    QString line_;   // kLineLength long; its first size_ characters are the line being built
    qsizetype size_ = 0;
};

} // namespace orvane
