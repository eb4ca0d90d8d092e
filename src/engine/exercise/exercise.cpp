#include "engine/exercise/exercise.h"

#include <limits>

namespace orvane {
namespace {

void countUp(std::int16_t &counter)
{
    if (counter < std::numeric_limits<std::int16_t>::max())
        ++counter;
}

} // namespace

bool Exercise::skipTo(std::int32_t resumeLine)
{
    if (resumeLine <= 1)
        return true;
    do {
        if (text_.atEnd())
            break;
        QString skipped;
        if (text_.readField(&skipped, 0) < 0)
            break;
        ++lineNumber_;
    } while (lineNumber_ != resumeLine);
    return !text_.failed();
}

void Exercise::clearLine()
{
    position_ = 0;
    line_.clear();
    countedInput_.clear();
}

Keystroke Exercise::count(const QString &boxText)
{
    Keystroke k;
    if (boxText.size() <= countedInput_.size())
        return k;   // deleted or replaced: nothing is counted
    k.counted = true;
    countedInput_ = boxText;
    countUp(counters_.keystrokes);
    k.startsClock = clockStart_ == 0;
    position_ = static_cast<std::int16_t>(boxText.size());
    k.position = position_;
    k.right = position_ <= line_.size() && line_.at(position_ - 1) == boxText.at(position_ - 1);
    if (k.right)
        countUp(counters_.rightKeystrokes);
    k.finishesLine = position_ == kLineLength && boxText.right(2) == line_.right(2);
    return k;
}

std::int16_t Exercise::takeBack(const QString &boxText)
{
    const qsizetype size = boxText.size();
    const int last = size >= 2 && boxText.at(size - 1).isLowSurrogate() && boxText.at(size - 2).isHighSurrogate() ? 2 : 1;
    position_ = static_cast<std::int16_t>(size);
    const std::int16_t whitened = position_;
    if (position_ > 0)
        countedInput_ = boxText.left(size - last);
    position_ -= last;
    return whitened;
}

void Exercise::resetFigures()
{
    clockStart_ = 0;
    counters_ = Counters{};
}

float Exercise::elapsed(float now) const
{
    float t = now - clockStart_;
    if (t < 0.0f)
        t += 86400.0f;   // the exercise ran across midnight
    return t;
}

std::optional<std::int32_t> Exercise::openProgress(const QString &path)
{
    progressFailureReported_ = false;
    std::int32_t resumeLine = 0;
    bool ok = progress_.open(path) && progress_.read(&resumeLine);
    if (ok && resumeLine == 0) {
        resumeLine = 1;
        ok = progress_.write(1);
    }
    if (!ok) {
        progress_.close();
        return std::nullopt;
    }
    return resumeLine;
}

ProgressSave Exercise::saveProgress(std::int32_t line)
{
    if (progress_.write(line))
        return ProgressSave::Saved;
    if (progressFailureReported_)
        return ProgressSave::FailedAgain;
    progressFailureReported_ = true;
    return ProgressSave::Failed;
}

} // namespace orvane
