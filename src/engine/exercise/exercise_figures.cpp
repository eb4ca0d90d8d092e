/*
 * Formats three exercise figures as display strings: elapsed time, typing speed and accuracy. Each
 * is worked out from its own arguments alone, with no state kept between calls.
 */
#include "engine/exercise/exercise_figures.h"

#include <cmath>

namespace orvane {
namespace {

QString twoDigits(long v)
{
    // Values under 10 get a leading zero; otherwise only the last two digits are kept.
    return v < 10 ? QStringLiteral("0") + QString::number(v) : QString::number(v).right(2);
}

} // namespace

QString elapsedCaption(float t)
{
    const long hours = static_cast<long>(std::floor(t / 3600.0f));
    long minutes = static_cast<long>(std::floor(t / 60.0f));
    // Below one hour the minutes are already under 60. From one hour on they wrap, so t = 3725
    // gives 1 hour, 62 % 60 = 2 minutes and 5 seconds, shown as " 1:02:05".
    if (hours >= 1)
        minutes %= 60;
    const long seconds = std::lround(std::nearbyint(t)) % 60;   // the default rounding: half to even
    return QStringLiteral(" ") + QString::number(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds);
}

QString speedCaption(std::int16_t keystrokes, float t)
{
    // The negated test also turns away NaN, as well as zero and negative times.
    if (!(t > 0.0f))
        return QString();
    const float perSecond = static_cast<float>(keystrokes) / t;
    const float perMinute = perSecond * 60.0f;
    // For example, 90 keystrokes in 40 s give 2.25 per second, which is 135 per minute.
    return QString::number(static_cast<long>(std::floor(perMinute)));
}

QString accuracyCaption(std::int16_t rightKeystrokes, std::int16_t keystrokes)
{
    const double share = static_cast<double>(rightKeystrokes) / static_cast<double>(keystrokes);
    const double percent = share * 100.0;
    const long p = static_cast<long>(std::floor(percent));
    // The space and right(3) give a width of three, so 95 shows as " 95%", 7 as " 7%" and 100 as
    // "100%".
    return (QStringLiteral(" ") + QString::number(p)).right(3) + QLatin1Char('%');
}

} // namespace orvane
