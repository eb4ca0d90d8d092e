#pragma once
// A year of one learner's practice, written through LearnerRecord's public API, for the benchmarks
// of the record: 10,000 stretches over 365 days and 20 texts, 200,000 mistakes that fall mostly on a
// few hundred characters with a long tail, and the right tries in between. Made once and copied.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace orvane::test {

// Raised whenever the year written changes, so that a file cached from an older one is not used.
inline constexpr int kLearnerYearVersion = 2;
inline constexpr int kLearnerYearDays = 365;
inline constexpr int kLearnerYearStretches = 10000;
inline constexpr int kLearnerYearMistakes = 200000;

// The 3,755 common characters (GB2312 level 1), the ones the learner types most first.
QString commonCharacters();
// `length` characters drawn as often as the learner types them.
QString typicalText(qsizetype length, quint32 seed);
// The names of the year's texts, the most practised first.
QStringList learnerYearTexts();
QDate learnerYearFirstDay();
// Ten o'clock on the morning after the year's last day.
QDateTime afterLearnerYear();

// What writing the year put into the record.
struct LearnerYearCounts {
    int stretches = 0;
    int mistakes = 0;
    qint64 keystrokes = 0;
    qint64 rightTriesWritten = 0;   // those that could change the record: on characters in the book
};

// Writes the year into a new record at `path`; false with `why` when the record refused it.
bool writeLearnerYear(const QString &path, LearnerYearCounts *counts, QString *why);
// Copies the year's record to `target`, writing it first into `cacheFolder` when this version of it
// is not there yet (half a minute); false with `why` when that fails.
bool copyLearnerYear(const QString &cacheFolder, const QString &target, QString *why);

} // namespace orvane::test
