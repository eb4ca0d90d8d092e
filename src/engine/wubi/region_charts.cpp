#include "engine/wubi/region_charts.h"

namespace orvane {

ChartChoice nextChartChoice(ChartChoice now, Arrow arrow)
{
    auto toggle = [now](ChartChoice choice) { return now == choice ? ChartChoice::None : choice; };
    switch (arrow) {
    case Arrow::Left: return toggle(ChartChoice::Horizontal);
    case Arrow::Right: return toggle(ChartChoice::Vertical);
    case Arrow::Down: return toggle(ChartChoice::Turning);
    case Arrow::Up:
        switch (now) {
        case ChartChoice::None: return ChartChoice::Falling;
        case ChartChoice::Falling: return ChartChoice::Dot;
        case ChartChoice::Dot: return ChartChoice::None;
        default: return ChartChoice::Falling;
        }
    }
    return now;
}

} // namespace orvane
