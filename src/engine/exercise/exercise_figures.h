#pragma once
// The three running figures of an exercise, computed afresh from the counters at every tick.
#include <QString>
#include <cstdint>

namespace orvane {

// Elapsed time as " H:MM:SS"; seconds round half to even. From one hour on, MM are the minutes
// within the hour.
QString elapsedCaption(float seconds);
// Characters per minute, in single precision and rounded down; empty for no elapsed time.
QString speedCaption(std::int16_t keystrokes, float seconds);
// Percentage right, rounded down, as the last three characters of " p" followed by "%".
QString accuracyCaption(std::int16_t rightKeystrokes, std::int16_t keystrokes);

} // namespace orvane
