/*
 * Formats the three live figures of an exercise from the seconds since Times was taken: the
 * elapsed time, the characters per minute and the percent typed right. timer1Tick recomputes all
 * three captions on each tick.
 */
#include "practice/exercise_clock.h"

#include <cmath>

#include "shell/main_window.h"

namespace orvane {
namespace {

// Values 0 to 9 get a leading zero, and larger values keep only their last two digits, so 7 gives
// "07" and 123 gives "23".
QString twoDigits(long v)
{
    return v < 10 ? QStringLiteral("0") + QString::number(v) : QString::number(v).right(2);
}

} // namespace

QString elapsedCaption(float t)
{
    // For example, t = 3725.4 gives 1 hour and 62 minutes, reduced to 2, and rounds to 3725
    // seconds, which leaves 5 after % 60, so the caption is " 1:02:05".
    const long hours = static_cast<long>(std::floor(t / 3600.0f));
    long minutes = static_cast<long>(std::floor(t / 60.0f));
    if (hours >= 1)
        minutes %= 60;
    const long seconds = std::lround(std::nearbyint(t)) % 60;   // the default rounding: half to even
    const QString hoursText = (hours >= 0 ? QStringLiteral(" ") : QString()) + QString::number(hours);
    return hoursText + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds);
}

QString speedCaption(std::int16_t types, float t)
{
    // A time that is zero, negative or NaN gives an empty caption instead of a division by it.
    if (!(t > 0.0f))
        return QString();
    const float perSecond = static_cast<float>(types) / t;
    const float perMinute = perSecond * 60.0f;
    // For example, 90 characters in 45 seconds is 2 per second, which gives "120".
    return QString::number(static_cast<long>(std::floor(perMinute)));
}

QString accuracyCaption(std::int16_t rightTypes, std::int16_t types)
{
    // The caller must pass types > 0, and timer1Tick checks this. For example, 47 of 50 gives "
    // 94%", and 50 of 50 gives "100%".
    const double share = static_cast<double>(rightTypes) / static_cast<double>(types);
    const double percent = share * 100.0;
    const long p = static_cast<long>(std::floor(percent));
    return (QStringLiteral(" ") + QString::number(p)).right(3) + QLatin1Char('%');
}

void MainWindow::timer1Tick()
{
    // Times is the seconds since midnight at the first typed character of the exercise.
    float t = platform_.clock.secondsSinceMidnight() - Times;
    if (t < 0.0f)
        t += 86400.0f;   // the exercise ran across midnight
    model_.lbtime.caption = elapsedCaption(t);
    model_.lbshudu.caption = speedCaption(Types, t);
    if (Types > 0)
        model_.lbZql.caption = accuracyCaption(RightTypes, Types);
}

} // namespace orvane
