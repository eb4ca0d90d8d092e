#include "engine/record/practice_recorder.h"

#include <algorithm>

#include "engine/files/share_path.h"

namespace orvane {

Stretch PracticeRecorder::stretchAt(const ExerciseFigures &figures, const QDateTime &at) const
{
    Stretch s = stretch_->stretch;
    const ExerciseFigures &base = stretch_->base;
    s.end = at;
    s.seconds = std::max(0.0, figures.elapsed - base.elapsed);
    s.keystrokes = std::max(0, figures.keystrokes - base.keystrokes);
    s.rightKeystrokes = std::max(0, figures.rightKeystrokes - base.rightKeystrokes);
    return s;
}

void PracticeRecorder::commit(const QString &text, const QString &line, int lineNumber, const QString &before,
                              const QString &after, const ExerciseFigures &figures, DayClock &clock)
{
    if (!record_.isOpen())
        return;
    if (!stretch_) {
        Stretch s;
        s.text = fileNameOf(text);
        s.start = clock.currentDateTime();   // its end is known once it is saved
        if (const std::optional<qint64> id = record_.startStretch(s))
            stretch_ = OpenStretch{*id, s, figures};
    }
    const qsizetype end = std::min(after.size(), line.size());
    for (qsizetype i = before.size(); i < end; ++i) {
        const QChar due = line.at(i);
        if (due.isSurrogate() || due.isSpace())
            continue;   // the book keeps whole characters worth practising
        const bool countedBefore = std::find(counted_.begin(), counted_.end(), i) != counted_.end();
        if (!countedBefore)
            counted_.push_back(i);
        const bool recorded = !countedBefore && worthPractising_(due);
        if (after.at(i) == due) {
            if (recorded && !record_.recordRight(QString(due)))
                return;
            continue;
        }
        if (recorded)
            record_.recordMistake(QString(due), QString(after.at(i)), fileNameOf(text), lineNumber,
                                  clock.currentDateTime());
        return;   // the rest of this commit follows a wrong start
    }
}

void PracticeRecorder::saveStretch(const ExerciseFigures &figures, const QDateTime &at)
{
    if (stretch_ && record_.isOpen())
        record_.updateStretch(stretch_->id, stretchAt(figures, at));
}

QStringList mistakePracticeLines(const std::vector<WeakCharacter> &book, int lineLength,
                                 const std::function<bool(QChar)> &worthPractising)
{
    constexpr qsizetype kGroup = 8;
    constexpr int kRounds = 3;
    constexpr qsizetype kMostCharacters = 96;
    QStringList characters;
    for (const WeakCharacter &c : book) {
        if (characters.size() == kMostCharacters)
            break;
        if (c.character.size() == 1 && !c.character.front().isSpace() && !c.character.front().isSurrogate()
            && worthPractising(c.character.front()))
            characters << c.character;
    }
    if (characters.size() == 1)
        return {characters.front().repeated(kRounds)};   // one character alone cannot be spaced out

    QString text;
    for (qsizetype first = 0, count = 0; first < characters.size(); first += count) {
        count = std::min(kGroup, characters.size() - first);
        if (characters.size() - (first + count) == 1)
            ++count;   // a last character alone joins the group before it
        const QString group = characters.mid(first, count).join(QString());
        for (int round = 0; round < kRounds; ++round)
            text += group;
    }
    QStringList lines;
    for (qsizetype i = 0; i < text.size(); i += lineLength)
        lines << text.mid(i, lineLength);
    return lines;
}

} // namespace orvane
