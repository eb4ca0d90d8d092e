#pragma once
// The five root regions of the Wubi keyboard, named after the first stroke of their roots, and the
// enlarged chart chosen with the arrow keys. F5 to F9 and Esc show and hide the charts without
// choosing one; the next change of the input box closes a chosen one.
namespace orvane {

enum class Region { Horizontal, Vertical, Falling, Dot, Turning };   // 横 竖 撇 点 折
constexpr int kRegionCount = 5;

enum class ChartChoice { None, Horizontal, Vertical, Falling, Dot, Turning };

// The region of a chosen chart; only for a choice other than None.
constexpr Region regionOf(ChartChoice choice) { return static_cast<Region>(static_cast<int>(choice) - 1); }

enum class Arrow { Left, Up, Right, Down };

// Left, Right and Down switch the 横, 竖 and 折 charts on and off; Up goes 撇, 点, off.
ChartChoice nextChartChoice(ChartChoice now, Arrow arrow);

} // namespace orvane
