/*
 * Carries one exercise through its text. openLocal opens it, reads the resume line from the
 * progress file and skips to it. nextLine hands out lines, starting the text again when it is used
 * up. count and takeBack keep the position and counted input in step with the input box, and
 * finishLine and restart store the line reached. Outcomes are reported in returned values, and
 * showing them is left to the caller.
 */
#include "engine/exercise/exercise.h"

#include <limits>

#include "engine/files/readable_file.h"

namespace orvane {
namespace {

// Counters stop at the maximum instead of wrapping negative.
void countUp(std::int16_t &counter)
{
    if (counter < std::numeric_limits<std::int16_t>::max())
        ++counter;
}

// 2 for a surrogate pair starting at `i`, else 1.
qsizetype characterLength(const QString &s, qsizetype i)
{
    return i + 1 < s.size() && s.at(i).isHighSurrogate() && s.at(i + 1).isLowSurrogate() ? 2 : 1;
}

} // namespace

TextOpening Exercise::openText(const QString &path, bool shared)
{
    // close() also drops remembersProgress_, so a shared text never saves into a previous text's
    // progress file.
    close();
    textPath_ = path;
    sharedText_ = shared;
    lineNumber_ = 1;
    return TextOpening{.opened = openTextFile()};
}

bool Exercise::openTextFile()
{
    return text_.open(openReadable(textPath_).device);
}

TextOpening Exercise::openLocal(const QString &path, const QString &progressPath)
{
    TextOpening opening = openText(path, false);
    if (!opening.opened)
        return opening;
    // Without a progress file the text is still practised, only not remembered.
    const std::optional<std::int32_t> resumeLine = openProgress(progressPath);
    opening.progressFailed = !resumeLine;
    opening.resumeLine = resumeLine.value_or(1);
    // A read error while skipping to the resume line marks the text as not opened.
    opening.opened = skipTo(opening.resumeLine);
    remembersProgress_ = opening.progressKept = resumeLine.has_value();
    return opening;
}

TextOpening Exercise::openShared(const QString &path)
{
    return openText(path, true);
}

NextLine Exercise::nextLine(qint64 previewLength)
{
    clearLine();
    NextLine next;
    if (text_.atEnd()) {
        if (text_.failed())
            return next;
        // The text is used up: start it again at its first line.
        next.wrapped = true;
        if (!openTextFile())
            return next;
        lineNumber_ = 1;
        if (text_.atEnd()) {
            // A text without any line: an empty line, rather than going round for ever.
            next.read = !text_.failed();
            return next;
        }
    }
    next.fullLength = text_.readField(&next.preview, previewLength);
    next.read = next.fullLength >= 0;
    if (next.read)
        line_ = next.preview.left(kLineLength);
    return next;
}

ProgressSave Exercise::finishLine()
{
    if (!remembersProgress_)
        return ProgressSave::NotKept;
    ++lineNumber_;
    return saveProgress(lineNumber_);
}

bool Exercise::restart(ProgressSave *progress)
{
    *progress = startFromFirstLine();
    return openTextFile();
}

ProgressSave Exercise::startFromFirstLine()
{
    text_.close();
    lineNumber_ = 1;
    return remembersProgress_ ? saveProgress(1) : ProgressSave::NotKept;
}

void Exercise::close()
{
    text_.close();
    progress_.close();
    textPath_.clear();
    sharedText_ = false;
    remembersProgress_ = false;
    clearLine();
}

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
    line_.clear();
    clearInput();
}

void Exercise::clearInput()
{
    position_ = 0;
    countedInput_.clear();
}

Keystroke Exercise::count(const QString &boxText)
{
    Keystroke k;
    if (boxText.size() <= countedInput_.size())
        return k;   // deleted or replaced: nothing is counted
    const qsizetype first = countedInput_.size();
    k.counted = true;
    countedInput_ = boxText;
    k.startsClock = !clockStart_;
    k.right = true;
    // Each new character counts as a keystroke, with a surrogate pair counting as one. An input
    // method committing two characters, one of them wrong, adds 2 keystrokes, 1 right, and sets
    // right to false.
    for (qsizetype i = first; i < boxText.size(); i += characterLength(boxText, i)) {
        countUp(counters_.keystrokes);
        if (typedRightAt(int(i + 1)))
            countUp(counters_.rightKeystrokes);
        else
            k.right = false;
    }
    position_ = static_cast<std::int16_t>(boxText.size());
    k.firstPosition = static_cast<std::int16_t>(first + 1);
    k.position = position_;
    // Finishing needs only kLineLength units in the box and the last two matching the line;
    // earlier mistakes do not block it.
    k.finishesLine = position_ == kLineLength && boxText.right(2) == line_.right(2);
    return k;
}

bool Exercise::typedRightAt(int place) const
{
    if (place < 1 || place > countedInput_.size())
        return false;
    qsizetype start = place - 1;
    if (start > 0 && countedInput_.at(start).isLowSurrogate() && countedInput_.at(start - 1).isHighSurrogate())
        --start;   // the second half of a pair: the whole character is compared
    const qsizetype length = characterLength(countedInput_, start);
    // A pair is compared whole, and a place past the line's end is never right.
    return start + length <= line_.size()
           && QStringView(line_).mid(start, length) == QStringView(countedInput_).mid(start, length);
}

std::int16_t Exercise::takeBack(const QString &boxText)
{
    const qsizetype size = boxText.size();
    // For example, a box of 5 units ending in a pair returns 5 and leaves position_ at 3; an empty
    // box returns 0 and leaves -1.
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
    clockStart_.reset();
    counters_ = Counters{};
}

float Exercise::elapsed(float now) const
{
    if (!clockStart_)
        return 0.0f;
    float t = now - *clockStart_;
    // A start of 86,390 and a now of 10 give 10 - 86,390 + 86,400 = 20 seconds.
    if (t < 0.0f)
        t += 86400.0f;   // the exercise ran across midnight
    return t;
}

std::optional<std::int32_t> Exercise::openProgress(const QString &path)
{
    progressFailureReported_ = false;
    std::int32_t resumeLine = 0;
    bool ok = progress_.open(path) && progress_.read(&resumeLine);
    // A stored 0 marks a new file and is written back as 1. A failed open, read or write closes
    // the file and returns nothing.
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
    // Only the first failure after opening returns Failed, for the caller to report.
    if (progressFailureReported_)
        return ProgressSave::FailedAgain;
    progressFailureReported_ = true;
    return ProgressSave::Failed;
}

} // namespace orvane
