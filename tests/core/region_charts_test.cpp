// The enlarged region charts: the arrow keys choose one, F5 to F9 and Esc show and hide them
// without choosing, and a change of the input box closes only a chosen one.
#include "engine/wubi/region_charts.h"

#include "tests/common/tutor_fixture.h"

namespace orvane::test {
namespace {

using C = ChartChoice;

// Left, Right and Down each lead to one fixed chart (横, 竖 and 折) from any choice, and pressing the
// same arrow again from that chart closes it.
TEST(RegionCharts, EveryArrowFromEveryChoice)
{
    struct Case { const char *name; C from; Arrow arrow; C to; };
    const std::vector<Case> cases = {
        {.name = "Left from none", .from = C::None, .arrow = Arrow::Left, .to = C::Horizontal},
        {.name = "Left from 横 closes it", .from = C::Horizontal, .arrow = Arrow::Left, .to = C::None},
        {.name = "Left from 竖", .from = C::Vertical, .arrow = Arrow::Left, .to = C::Horizontal},
        {.name = "Left from 撇", .from = C::Falling, .arrow = Arrow::Left, .to = C::Horizontal},
        {.name = "Left from 点", .from = C::Dot, .arrow = Arrow::Left, .to = C::Horizontal},
        {.name = "Left from 折", .from = C::Turning, .arrow = Arrow::Left, .to = C::Horizontal},

        {.name = "Right from none", .from = C::None, .arrow = Arrow::Right, .to = C::Vertical},
        {.name = "Right from 横", .from = C::Horizontal, .arrow = Arrow::Right, .to = C::Vertical},
        {.name = "Right from 竖 closes it", .from = C::Vertical, .arrow = Arrow::Right, .to = C::None},
        {.name = "Right from 撇", .from = C::Falling, .arrow = Arrow::Right, .to = C::Vertical},
        {.name = "Right from 点", .from = C::Dot, .arrow = Arrow::Right, .to = C::Vertical},
        {.name = "Right from 折", .from = C::Turning, .arrow = Arrow::Right, .to = C::Vertical},

        {.name = "Down from none", .from = C::None, .arrow = Arrow::Down, .to = C::Turning},
        {.name = "Down from 横", .from = C::Horizontal, .arrow = Arrow::Down, .to = C::Turning},
        {.name = "Down from 竖", .from = C::Vertical, .arrow = Arrow::Down, .to = C::Turning},
        {.name = "Down from 撇", .from = C::Falling, .arrow = Arrow::Down, .to = C::Turning},
        {.name = "Down from 点", .from = C::Dot, .arrow = Arrow::Down, .to = C::Turning},
        {.name = "Down from 折 closes it", .from = C::Turning, .arrow = Arrow::Down, .to = C::None},

        // Up goes round 撇, 点, none; from any other chart to 撇.
        {.name = "Up from none", .from = C::None, .arrow = Arrow::Up, .to = C::Falling},
        {.name = "Up from 撇", .from = C::Falling, .arrow = Arrow::Up, .to = C::Dot},
        {.name = "Up from 点 closes it", .from = C::Dot, .arrow = Arrow::Up, .to = C::None},
        {.name = "Up from 横", .from = C::Horizontal, .arrow = Arrow::Up, .to = C::Falling},
        {.name = "Up from 竖", .from = C::Vertical, .arrow = Arrow::Up, .to = C::Falling},
        {.name = "Up from 折", .from = C::Turning, .arrow = Arrow::Up, .to = C::Falling},
    };
    // nextChartChoice is checked as a pure function of the current choice and the arrow, with no
    // window involved.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nextChartChoice(c.from, c.arrow), c.to);
    }
}

// The charts shown, by the names of their regions.
QString visibleCharts(const MainWindowModel &m)
{
    // The names follow the chart index order in m.charts, so the resulting string lists visible
    // charts in that order, such as "撇" or "".
    const char *names[kRegionCount] = {"横", "竖", "撇", "点", "折"};
    QString s;
    for (int i = 0; i < kRegionCount; ++i)
        if (m.charts[i].visible)
            s += QString::fromUtf8(names[i]);
    return s;
}

// Key::Other serves as the marker for a typing step, so a step can never press Key::Other itself.
constexpr Key kType = Key::Other;   // a step that types one character into the input box

TEST(RegionChartsOnScreen, KeysAndTypingShowAndHideTheCharts)
{
    // A step applies one key or one typed character, then checks the visible charts and the chart
    // choice.
    struct Step {
        Key key;               // a key, or kType
        const char *visible;   // the charts shown afterwards
        C choice;              // the choice afterwards
    };
    struct Case { const char *name; bool textOpen; std::vector<Step> steps; };
    using enum Key;
    // Hiding differs from forgetting. Esc and F2 to F4 hide a chosen chart but keep the choice,
    // while a change of the input box drops the choice. F5 to F9 show a chart without making it
    // the choice, so typing leaves that chart alone.
    const std::vector<Case> cases = {
        {.name = "Up goes round before any text", .textOpen = false,
         .steps = {{.key = Up, .visible = "撇", .choice = C::Falling}, {.key = Up, .visible = "点", .choice = C::Dot},
                   {.key = Up, .visible = "", .choice = C::None}, {.key = Up, .visible = "撇", .choice = C::Falling}}},
        {.name = "Left then Right shows one chart at a time", .textOpen = false,
         .steps = {{.key = Left, .visible = "横", .choice = C::Horizontal},
                   {.key = Right, .visible = "竖", .choice = C::Vertical}}},
        {.name = "F5 to F9 show a chart without choosing it", .textOpen = false,
         .steps = {{.key = F5, .visible = "横", .choice = C::None}, {.key = F6, .visible = "竖", .choice = C::None},
                   {.key = F7, .visible = "撇", .choice = C::None}, {.key = F8, .visible = "点", .choice = C::None},
                   {.key = F9, .visible = "折", .choice = C::None}}},
        {.name = "Left over F5's chart chooses it, Left again closes it", .textOpen = false,
         .steps = {{.key = F5, .visible = "横", .choice = C::None}, {.key = Left, .visible = "横", .choice = C::Horizontal},
                   {.key = Left, .visible = "", .choice = C::None}}},
        {.name = "Up over F5's chart", .textOpen = false,
         .steps = {{.key = F5, .visible = "横", .choice = C::None}, {.key = Up, .visible = "撇", .choice = C::Falling}}},
        {.name = "Esc hides the chosen chart but keeps the choice", .textOpen = false,
         .steps = {{.key = Down, .visible = "折", .choice = C::Turning}, {.key = Esc, .visible = "", .choice = C::Turning},
                   {.key = Down, .visible = "", .choice = C::None}, {.key = Down, .visible = "折", .choice = C::Turning}}},
        {.name = "F6 over a choice keeps the choice", .textOpen = false,
         .steps = {{.key = Left, .visible = "横", .choice = C::Horizontal},
                   {.key = F6, .visible = "竖", .choice = C::Horizontal}}},
        {.name = "typing closes a chosen chart", .textOpen = true,
         .steps = {{.key = Left, .visible = "横", .choice = C::Horizontal}, {.key = kType, .visible = "", .choice = C::None},
                   {.key = Left, .visible = "横", .choice = C::Horizontal}}},
        {.name = "typing leaves a chart shown with F5 to F9", .textOpen = true,
         .steps = {{.key = F7, .visible = "撇", .choice = C::None}, {.key = kType, .visible = "撇", .choice = C::None}}},
        {.name = "typing after a choice closes an F-key chart too", .textOpen = true,
         .steps = {{.key = Left, .visible = "横", .choice = C::Horizontal}, {.key = F6, .visible = "竖", .choice = C::Horizontal},
                   {.key = kType, .visible = "", .choice = C::None}}},
        {.name = "a choice hidden with Esc is forgotten at the next change", .textOpen = true,
         .steps = {{.key = Down, .visible = "折", .choice = C::Turning}, {.key = Esc, .visible = "", .choice = C::Turning},
                   {.key = kType, .visible = "", .choice = C::None}, {.key = Down, .visible = "折", .choice = C::Turning}}},
        {.name = "the code keys hide the charts but keep the choice", .textOpen = true,
         .steps = {{.key = F2, .visible = "", .choice = C::None}, {.key = Up, .visible = "撇", .choice = C::Falling},
                   {.key = F3, .visible = "", .choice = C::Falling}, {.key = Up, .visible = "点", .choice = C::Dot},
                   {.key = F4, .visible = "", .choice = C::Dot}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TutorFixture f;
        // Cases that type need an open text, because typing goes into the input box that checks a
        // line.
        if (c.textOpen) {
            writeText(f.practice(QStringLiteral("a.txt")), crlf({QStringLiteral("一二三四")}));
            f.open(f.practice(QStringLiteral("a.txt")));
        }
        for (const Step &s : c.steps) {
            // The key's integer value labels each step in failure output.
            SCOPED_TRACE(std::to_string(int(s.key)));
            if (s.key == kType) {
                f.type(QStringLiteral("一"));
            } else if (s.key >= F1 && s.key <= F4) {
                f.press(s.key);   // the input box's own keys
            } else {
                EXPECT_TRUE(f.tutor().keyPress(s.key, false)) << "a window key is consumed";
            }
            // After each step both the visible charts and the choice are checked, since Esc and
            // the F keys change one without the other.
            EXPECT_EQ(visibleCharts(f.tutor().model()), QString::fromUtf8(s.visible));
            EXPECT_EQ(f.tutor().chartChoice(), s.choice);
        }
    }
}

} // namespace
} // namespace orvane::test
