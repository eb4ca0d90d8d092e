#include "tests/bench/learner_year.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "engine/record/learner_record.h"

namespace orvane::test {
namespace {

constexpr int kTexts = 20;
constexpr double kRestDayChance = 0.15;
// Stretches are log-normal in length around this median, within these bounds.
constexpr double kMedianKeystrokes = 300;
constexpr int kFewestKeystrokes = 40, kMostKeystrokes = 2000;
// The learner gets faster and makes fewer mistakes over the year (characters per minute, mistakes
// per keystroke, first day to last); the mistakes are then scaled to kLearnerYearMistakes.
constexpr double kFirstSpeed = 25, kLastSpeed = 80;
constexpr double kFirstMistakeRate = 0.09, kLastMistakeRate = 0.035;
// A character's share of the mistakes: how often it is typed, to this power (the most typed are
// learnt first), times a log-normal hardness of this spread. The 300 most missed get about half.
constexpr double kMissesFollowTyping = 0.6;
constexpr double kHardnessSpread = 1.2;
constexpr int kLineLength = 24;

// GB2312 level 1 in its own (pinyin) order: rows B0 to D7, the last row ending at F9.
QString gb2312LevelOne()
{
    QByteArray bytes;
    for (int row = 0xB0; row <= 0xD7; ++row)
        for (int column = 0xA1; column <= (row == 0xD7 ? 0xF9 : 0xFE); ++column)
            bytes += char(row), bytes += char(column);
    return QStringDecoder("GB18030").decode(bytes);
}

// Zipf weights (s = 1) for characters in typing order.
std::vector<double> typingWeights(qsizetype count)
{
    std::vector<double> weights(static_cast<std::size_t>(count));
    for (size_t rank = 0; rank < weights.size(); ++rank)
        weights[rank] = 1.0 / double(rank + 1);
    return weights;
}

double along(double first, double last, double fraction) { return first + (last - first) * fraction; }

// `total` split in proportion to `shares`, the remainders going to the largest fractions.
std::vector<int> apportion(const std::vector<double> &shares, int total)
{
    const double sum = std::accumulate(shares.begin(), shares.end(), 0.0);
    std::vector<int> parts(shares.size());
    std::vector<std::pair<double, size_t>> fractions;
    int given = 0;
    for (size_t i = 0; i < shares.size(); ++i) {
        const double exact = shares[i] * total / sum;
        parts[i] = int(exact);
        given += parts[i];
        fractions.push_back({exact - parts[i], i});
    }
    std::sort(fractions.begin(), fractions.end(), std::greater<>());
    for (int i = 0; i < total - given; ++i)
        ++parts[fractions[size_t(i)].second];
    return parts;
}

struct PlannedStretch {
    int day = 0;
    int text = 0;
    int keystrokes = 0;
    int mistakes = 0;
    double speed = 0;
};

// The stretches of the year in the order they happen: which day, which text, how long, how many
// mistakes and how fast.
std::vector<PlannedStretch> planYear(std::mt19937 &random)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> dayWeights(kLearnerYearDays);
    for (double &w : dayWeights)
        w = unit(random) < kRestDayChance ? 0.0 : 0.5 + unit(random);
    std::discrete_distribution<int> pickDay(dayWeights.begin(), dayWeights.end());
    std::vector<double> textWeights = typingWeights(kTexts);
    std::discrete_distribution<int> pickText(textWeights.begin(), textWeights.end());
    std::normal_distribution<double> logLength(std::log(kMedianKeystrokes), 0.6);
    std::normal_distribution<double> speedNoise(1.0, 0.15);

    std::vector<PlannedStretch> year(kLearnerYearStretches);
    for (PlannedStretch &s : year)
        s.day = pickDay(random);
    std::sort(year.begin(), year.end(), [](const auto &a, const auto &b) { return a.day < b.day; });
    std::vector<double> expectedMistakes;
    for (PlannedStretch &s : year) {
        const double fraction = double(s.day) / (kLearnerYearDays - 1);
        s.text = pickText(random);
        s.keystrokes = std::clamp(int(std::lround(std::exp(logLength(random)))), kFewestKeystrokes, kMostKeystrokes);
        s.speed = along(kFirstSpeed, kLastSpeed, fraction) * std::max(0.5, speedNoise(random));
        expectedMistakes.push_back(s.keystrokes * along(kFirstMistakeRate, kLastMistakeRate, fraction));
    }
    const std::vector<int> mistakes = apportion(expectedMistakes, kLearnerYearMistakes);
    for (size_t i = 0; i < year.size(); ++i)
        year[i].mistakes = std::min(mistakes[i], year[i].keystrokes);
    return year;
}

// The learner's own view of a character in the book, so that only the right tries that can change
// the record are written: one out of the book ignores them, and that is most of them.
struct CharacterState {
    bool inBook = false;
    int rightInRow = 0;
};

} // namespace

QString commonCharacters()
{
    static const QString characters = [] {
        QString all = gb2312LevelOne();
        std::mt19937 random(86);
        std::shuffle(all.begin(), all.end(), random);
        return all;
    }();
    return characters;
}

QString typicalText(qsizetype length, quint32 seed)
{
    const QString characters = commonCharacters();
    const std::vector<double> weights = typingWeights(characters.size());
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    std::mt19937 random(seed);
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text += characters.at(pick(random));
    return text;
}

QStringList learnerYearTexts()
{
    QStringList names;
    for (int i = 1; i <= kTexts; ++i)
        names << QStringLiteral("第%1课.txt").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

QDate learnerYearFirstDay() { return QDate(2026, 1, 1); }

QDateTime afterLearnerYear()
{
    return QDateTime(learnerYearFirstDay().addDays(kLearnerYearDays), QTime(10, 0));
}

bool writeLearnerYear(const QString &path, LearnerYearCounts *counts, QString *why)
{
    LearnerRecord record(path);
    if (!record.open()) {
        *why = record.error();
        return false;
    }
    std::mt19937 random(2026);
    const std::vector<PlannedStretch> year = planYear(random);
    const QString characters = commonCharacters();
    const QStringList texts = learnerYearTexts();

    const std::vector<double> typing = typingWeights(characters.size());
    std::discrete_distribution<int> pickTyped(typing.begin(), typing.end());
    std::vector<double> missing = typing;
    std::lognormal_distribution<double> hardness(0.0, kHardnessSpread);
    for (double &w : missing)
        w = std::pow(w, kMissesFollowTyping) * hardness(random);
    std::discrete_distribution<int> pickMissed(missing.begin(), missing.end());
    std::uniform_int_distribution<int> pickAny(0, int(characters.size()) - 1);
    std::uniform_int_distribution<int> breakMinutes(1, 5);
    std::uniform_int_distribution<int> firstHour(6, 9);

    std::vector<CharacterState> states(size_t(characters.size()));
    std::vector<int> lineOfText(kTexts, 1);
    std::vector<int> placesOfMistakes;
    LearnerYearCounts made;
    QDateTime clock;
    int clockDay = -1;
    const auto failed = [&] {
        *why = record.error();
        return false;
    };

    for (const PlannedStretch &planned : year) {
        if (planned.day != clockDay) {
            clockDay = planned.day;
            clock = QDateTime(learnerYearFirstDay().addDays(planned.day), QTime(firstHour(random), 0));
        }
        clock = clock.addSecs(60 * breakMinutes(random));
        const double secondsPerKeystroke = 60.0 / planned.speed;
        Stretch stretch;
        stretch.text = texts.at(planned.text);
        stretch.start = clock;
        const std::optional<qint64> id = record.startStretch(stretch);
        if (!id)
            return failed();

        placesOfMistakes.resize(size_t(planned.keystrokes));
        std::iota(placesOfMistakes.begin(), placesOfMistakes.end(), 0);
        std::shuffle(placesOfMistakes.begin(), placesOfMistakes.end(), random);
        std::vector<bool> wrong(size_t(planned.keystrokes), false);
        for (int i = 0; i < planned.mistakes; ++i)
            wrong[size_t(placesOfMistakes[size_t(i)])] = true;

        const int firstLine = lineOfText[size_t(planned.text)];
        for (int k = 0; k < planned.keystrokes; ++k) {
            const QDateTime at = clock.addMSecs(qint64(k * secondsPerKeystroke * 1000.0));
            if (wrong[size_t(k)]) {
                const int due = pickMissed(random);
                int typed = pickAny(random);
                if (typed == due)
                    typed = (typed + 1) % int(characters.size());
                if (!record.recordMistake(characters.at(due), characters.at(typed), stretch.text,
                                          firstLine + k / kLineLength, at))
                    return failed();
                states[size_t(due)] = CharacterState{.inBook = true, .rightInRow = 0};
                ++made.mistakes;
                continue;
            }
            const int due = pickTyped(random);
            CharacterState &state = states[size_t(due)];
            if (!state.inBook)
                continue;
            if (!record.recordRight(characters.at(due)))
                return failed();
            ++made.rightTriesWritten;
            state.inBook = ++state.rightInRow < record.leaveAfter();
        }

        stretch.seconds = planned.keystrokes * secondsPerKeystroke;
        stretch.end = clock.addMSecs(qint64(stretch.seconds * 1000.0));
        stretch.keystrokes = planned.keystrokes;
        stretch.rightKeystrokes = planned.keystrokes - planned.mistakes;
        if (!record.updateStretch(*id, stretch))
            return failed();
        clock = stretch.end;
        lineOfText[size_t(planned.text)] = firstLine + planned.keystrokes / kLineLength;
        ++made.stretches;
        made.keystrokes += planned.keystrokes;
    }
    if (counts)
        *counts = made;
    return true;
}

bool copyLearnerYear(const QString &cacheFolder, const QString &target, QString *why)
{
    const QString cached = cacheFolder + QStringLiteral("/learner_year_v%1.db").arg(kLearnerYearVersion);
    if (!QFileInfo::exists(cached)) {
        // Written beside the cache under a name of its own, so that two runs at once do not mix.
        QDir().mkpath(cacheFolder);
        const QString part = cached + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(part + QLatin1String(suffix));
        LearnerYearCounts counts;
        if (!writeLearnerYear(part, &counts, why))
            return false;
        if (!QFile::rename(part, cached) && !QFileInfo::exists(cached)) {
            *why = QStringLiteral("cannot move %1 to %2").arg(part, cached);
            return false;
        }
        QFile::remove(part);
    }
    QFile::remove(target);
    if (!QFile::copy(cached, target)) {
        *why = QStringLiteral("cannot copy %1 to %2").arg(cached, target);
        return false;
    }
    return true;
}

} // namespace orvane::test
