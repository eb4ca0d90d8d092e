// The hint switches of F1 to F4: every event from the states that can meet it, then through the
// tutor, that the window shows what the switches say.
#include "engine/wubi/hint_modes.h"

#include <string>

#include "tests/common/dictionary_fixture.h"
#include "tests/common/tutor_fixture.h"

namespace orvane::test {
namespace {

// The switches that are on, for readable failures.
std::string describe(const HintModes &m)
{
    // Builds the names of the switches that are on, in a fixed order, separated by single spaces
    // and wrapped in braces. kF1 gives "{hintsShown picturesOnce}" and kOff gives "{}". Comparing
    // these strings makes a failure print the names rather than raw bytes.
    std::string s;
    // The order of this list fixes the order of the names, so equal states always give equal
    // strings. A HintModes field left out of this list never appears, so two states that differ
    // only in that field would describe the same.
    const std::pair<bool, const char *> parts[] = {{m.hintsShown, "hintsShown"},     {m.picturesOnce, "picturesOnce"},
                                                   {m.picturesAlways, "picturesAlways"}, {m.codesShown, "codesShown"},
                                                   {m.codesAlways, "codesAlways"}};
    // A space goes in only once something has been written, so there is no leading or trailing
    // blank.
    for (const auto &[on, name] : parts)
        if (on)
            s += std::string(s.empty() ? "" : " ") + name;
    return "{" + s + "}";
}

// The states the keys lead to.
constexpr HintModes kOff{};
// F1 turns the hint area on and marks the pictures as lasting until the next change of the input
// box.
constexpr HintModes kF1{.hintsShown = true, .picturesOnce = true};
constexpr HintModes kF2{.hintsShown = true, .picturesAlways = true};
// Both picture switches on: F2 keeps the pictures up, and F1 is still waiting to be used up by the
// next change.
constexpr HintModes kF1AndF2{.hintsShown = true, .picturesOnce = true, .picturesAlways = true};
// F1, F2, F2: the pictures are off, but F1 still waits for the next change of the box.
constexpr HintModes kF1Pending{.picturesOnce = true};
// F3's state: codes shown once, on top of F2's pictures, with codesAlways off so the next change
// ends them.
constexpr HintModes kCodesOnce{.hintsShown = true, .picturesAlways = true, .codesShown = true};
// F4's state: codesAlways asks for the codes to come back after every change.
constexpr HintModes kCodesAlways{.hintsShown = true, .picturesAlways = true, .codesShown = true, .codesAlways = true};
// F3 on top of F1. The change that ends F1 also ends these codes, as the InputChanged cases check.
constexpr HintModes kF1CodesOnce{.hintsShown = true, .picturesOnce = true, .codesShown = true};
constexpr HintModes kF1CodesAlways{.hintsShown = true, .picturesOnce = true, .codesShown = true, .codesAlways = true};
// Codes asked for all the time, but no pictures: the keys never lead here, the switches still must
// not break on it.
constexpr HintModes kCodesWithoutHints{.codesShown = true, .codesAlways = true};
// F4 is still asked for but no codes are on screen. The "change brings the F4 code back" case
// shows that a change of the input box turns codesShown on again from here.
constexpr HintModes kCodesAlwaysNotShown{.hintsShown = true, .picturesAlways = true, .codesAlways = true};

// Table-driven check of nextHintModes on its own, without a tutor. Each case gives a start state,
// an event, the state expected and the three side-effect flags of the returned HintStep.
TEST(HintModes, EveryEventFromEveryStateThatMeetsIt)
{
    // The flags default to false, so a case names only the effects it needs. An effect a case
    // leaves out must therefore not happen.
    struct Case {
        const char *name;
        HintModes from;
        HintEvent event;
        HintModes to;
        // refresh: the window must redraw the hints. The cases show it is set only when something
        // becomes visible, never when switching off.
        bool refresh = false;
        // hideMarkers: the key markers are hidden. F3 or F4 pressed a second time sets it, and so
        // does every change except one with F4's codes in force.
        bool hideMarkers = false;
        // hideCharts: the region charts are hidden, set by F3 and F4 whenever they act on shown
        // pictures, including when they turn the codes off.
        bool hideCharts = false;
    };
    // The cases are grouped by event. Within a group, each state in which that event can arrive is
    // tried, including kCodesWithoutHints, which no key sequence reaches.
    const std::vector<Case> cases = {
        // F1: the pictures for the next character only; pressed again, or over F2, all off.
        {.name = "F1 from off shows the pictures once", .from = kOff, .event = HintEvent::F1, .to = kF1, .refresh = true},
        {.name = "F1 again turns them off", .from = kF1, .event = HintEvent::F1, .to = kOff},
        {.name = "F1 over F2 ends both", .from = kF2, .event = HintEvent::F1, .to = kOff},
        {.name = "F1 over F2 and a pending F1 ends all", .from = kF1AndF2, .event = HintEvent::F1, .to = kOff},
        {.name = "F1 while F1 is pending under F2 off clears it without showing",
         .from = kF1Pending, .event = HintEvent::F1, .to = kOff},
        {.name = "F1 ends F2 and its codes; the keys stay marked", .from = kCodesAlways, .event = HintEvent::F1, .to = kOff},
        {.name = "F1 again ends its codes too", .from = kF1CodesAlways, .event = HintEvent::F1, .to = kOff},
        {.name = "F1 from codes without hints shows the pictures and keeps the codes", .from = kCodesWithoutHints,
         .event = HintEvent::F1, .to = {.hintsShown = true, .picturesOnce = true, .codesShown = true, .codesAlways = true},
         .refresh = true},

        // F2: the pictures all the time; pressed again, off, leaving a pending F1 pending.
        {.name = "F2 from off shows the pictures always", .from = kOff, .event = HintEvent::F2, .to = kF2, .refresh = true},
        {.name = "F2 over F1 keeps F1 pending", .from = kF1, .event = HintEvent::F2, .to = kF1AndF2, .refresh = true},
        {.name = "F2 again turns them off", .from = kF2, .event = HintEvent::F2, .to = kOff},
        {.name = "F2 off leaves F1 pending", .from = kF1AndF2, .event = HintEvent::F2, .to = kF1Pending},
        {.name = "F2 with F1 pending shows them again", .from = kF1Pending, .event = HintEvent::F2, .to = kF1AndF2,
         .refresh = true},
        {.name = "F2 off ends codes shown once", .from = kCodesOnce, .event = HintEvent::F2, .to = kOff},
        {.name = "F2 off ends codes shown always", .from = kCodesAlways, .event = HintEvent::F2, .to = kOff},

        // F3: the code once, only with the pictures shown; it hides the region charts.
        {.name = "F3 without pictures does nothing", .from = kOff, .event = HintEvent::F3, .to = kOff},
        {.name = "F3 with F1 pending but no pictures does nothing", .from = kF1Pending, .event = HintEvent::F3,
         .to = kF1Pending},
        {.name = "F3 without pictures leaves requested codes alone", .from = kCodesWithoutHints, .event = HintEvent::F3,
         .to = kCodesWithoutHints},
        {.name = "F3 over F2 shows the code", .from = kF2, .event = HintEvent::F3, .to = kCodesOnce, .refresh = true,
         .hideCharts = true},
        {.name = "F3 over F1 shows the code", .from = kF1, .event = HintEvent::F3, .to = kF1CodesOnce, .refresh = true,
         .hideCharts = true},
        {.name = "F3 again hides the code and the keys", .from = kCodesOnce, .event = HintEvent::F3, .to = kF2,
         .hideMarkers = true, .hideCharts = true},
        {.name = "F3 over F4 ends the codes but leaves the keys marked", .from = kCodesAlways, .event = HintEvent::F3,
         .to = kF2, .hideCharts = true},

        // F4: the code after every change, only with the pictures shown; it hides the region charts.
        {.name = "F4 without pictures does nothing", .from = kOff, .event = HintEvent::F4, .to = kOff},
        {.name = "F4 without pictures leaves requested codes alone", .from = kCodesWithoutHints, .event = HintEvent::F4,
         .to = kCodesWithoutHints},
        {.name = "F4 over F2 shows the code always", .from = kF2, .event = HintEvent::F4, .to = kCodesAlways,
         .refresh = true, .hideCharts = true},
        {.name = "F4 over F3 makes the code stay", .from = kCodesOnce, .event = HintEvent::F4, .to = kCodesAlways,
         .refresh = true, .hideCharts = true},
        {.name = "F4 over F1 shows the code always", .from = kF1, .event = HintEvent::F4, .to = kF1CodesAlways,
         .refresh = true, .hideCharts = true},
        {.name = "F4 again hides the code and the keys", .from = kCodesAlways, .event = HintEvent::F4, .to = kF2,
         .hideMarkers = true, .hideCharts = true},

        // A change of the input box: F1 ends, and with it its codes; codes shown once end; F4 codes stay.
        {.name = "change with everything off hides the keys", .from = kOff, .event = HintEvent::InputChanged, .to = kOff,
         .hideMarkers = true},
        {.name = "change ends F1", .from = kF1, .event = HintEvent::InputChanged, .to = kOff, .hideMarkers = true},
        {.name = "change ends F1 with its F3 code", .from = kF1CodesOnce, .event = HintEvent::InputChanged, .to = kOff,
         .hideMarkers = true},
        {.name = "change ends F1 with its F4 code", .from = kF1CodesAlways, .event = HintEvent::InputChanged, .to = kOff,
         .hideMarkers = true},
        {.name = "change ends a pending F1", .from = kF1Pending, .event = HintEvent::InputChanged, .to = kOff,
         .hideMarkers = true},
        {.name = "change keeps F2", .from = kF2, .event = HintEvent::InputChanged, .to = kF2, .hideMarkers = true},
        {.name = "change keeps F1 under F2", .from = kF1AndF2, .event = HintEvent::InputChanged, .to = kF1AndF2,
         .hideMarkers = true},
        {.name = "change ends the F3 code", .from = kCodesOnce, .event = HintEvent::InputChanged, .to = kF2,
         .hideMarkers = true},
        {.name = "change keeps the F4 code and its keys", .from = kCodesAlways, .event = HintEvent::InputChanged,
         .to = kCodesAlways},
        {.name = "change brings the F4 code back", .from = kCodesAlwaysNotShown, .event = HintEvent::InputChanged,
         .to = kCodesAlways},
        {.name = "change keeps requested codes without hints", .from = kCodesWithoutHints,
         .event = HintEvent::InputChanged, .to = kCodesWithoutHints},

        // No text open any more: pictures and codes off; a pending F1 stays pending, as after F2 off.
        {.name = "closing with everything off", .from = kOff, .event = HintEvent::PracticeClosed, .to = kOff},
        {.name = "closing ends F2", .from = kF2, .event = HintEvent::PracticeClosed, .to = kOff},
        {.name = "closing ends the F4 code", .from = kCodesAlways, .event = HintEvent::PracticeClosed, .to = kOff},
        {.name = "closing leaves F1 pending", .from = kF1, .event = HintEvent::PracticeClosed, .to = kF1Pending},
        {.name = "closing over F1 and F2 leaves F1 pending", .from = kF1AndF2, .event = HintEvent::PracticeClosed,
         .to = kF1Pending},
        {.name = "closing ends F1's codes", .from = kF1CodesAlways, .event = HintEvent::PracticeClosed, .to = kF1Pending},
    };
    // Each case starts from its own from state, so no case depends on the ones before it.
    for (const Case &c : cases) {
        // Attaches the case name to every failure reported inside this iteration.
        SCOPED_TRACE(c.name);
        // nextHintModes is a function of the state and the event only; the returned step carries
        // the new modes and what the window must do.
        const HintStep step = nextHintModes(c.from, c.event);
        // Compared through describe, so a mismatch lists the switch names on both sides.
        EXPECT_EQ(describe(step.modes), describe(c.to));
        EXPECT_EQ(step.refresh, c.refresh);
        EXPECT_EQ(step.hideMarkers, c.hideMarkers);
        EXPECT_EQ(step.hideCharts, c.hideCharts);
    }
}

// --- through the tutor ---

constexpr Key kType = Key::Other;   // a step that types the next character of the line, rightly

// The tutor on a line whose characters all have codes, with the keys pressed in the input box.
class HintsOnScreen {
public:
    // Each character of kLine gets a code in CiKu.db, and kLine is written as the only line of
    // h.txt and opened, so typing it right walks through five characters that all have codes.
    HintsOnScreen()
    {
        writeTable(f.path(QStringLiteral("CiKu.db")), {{QStringLiteral("中"), QStringLiteral("khk")},
                                                       {QStringLiteral("国"), QStringLiteral("lgyi")},
                                                       {QStringLiteral("人"), QStringLiteral("wwww")},
                                                       {QStringLiteral("民"), QStringLiteral("nav")},
                                                       {QStringLiteral("好"), QStringLiteral("vbg")}});
        // One line only: every kType step moves one place along it, and a case that typed more
        // than five characters would run past its end.
        writeText(f.practice(QStringLiteral("h.txt")), crlf({kLine}));
        f.open(f.practice(QStringLiteral("h.txt")));
    }
    // A single step of a case: either a key press or one right character typed.
    void step(Key keyOrType)
    {
        // Key::Other is used as the marker for typing, so step can never press Key::Other itself.
        // The character typed is the one at the exercise's current position in kLine, so each such
        // step is right.
        if (keyOrType == kType)
            f.type(kLine.mid(f.tutor().exercise().position(), 1));
        else
            f.press(keyOrType);
    }
    // Counts the visible labels in the word, character and first-character code rows. The test
    // expects 12 whenever codesShown is set, that is three rows of four labels each, and 0
    // otherwise.
    int visibleCodeLabels()
    {
        const MainWindowModel &m = f.tutor().model();
        int n = 0;
        for (const CodeRow *row : {&m.wordCode, &m.characterCode, &m.firstCharacterCode})
            for (const LabelModel &l : *row)
                n += l.visible;
        return n;
    }
    // True as soon as any key marker picture is visible; which keys are marked is checked in
    // hints_test.
    bool anyKeyMarked()
    {
        for (const PictureModel &p : f.tutor().model().keyMarkers)
            if (p.visible)
                return true;
        return false;
    }

    // Five characters, each with a code in the table written above.
    inline static const QString kLine = QStringLiteral("中国人民好");
    TutorFixture f;
};

// Each case runs in a fresh window. After every step the cover and the code labels must agree with
// the tutor's current switches, and after the last step the switches and the key markers must
// match the case.
TEST(HintModesOnScreen, TheWindowFollowsTheSwitches)
{
    struct Case {
        const char *name;
        std::vector<Key> steps;
        HintModes modes;
        // Checked only at the end, because a key press can leave the keys marked while codesAlways
        // is off. F3 over F4 is one such case.
        bool keysMarked;   // after the last step
    };
    using enum Key;
    const std::vector<Case> cases = {
        {.name = "F3 and F4 need the pictures on", .steps = {F3, F4}, .modes = kOff, .keysMarked = false},
        {.name = "F1 shows the pictures once", .steps = {F1}, .modes = kF1, .keysMarked = false},
        {.name = "F1 with F4 marks the keys", .steps = {F1, F4}, .modes = kF1CodesAlways, .keysMarked = true},
        {.name = "the next change ends F1 and its codes", .steps = {F1, F4, kType}, .modes = kOff, .keysMarked = false},
        {.name = "F2 stays over changes", .steps = {F2, kType, kType}, .modes = kF2, .keysMarked = false},
        {.name = "F3 marks the keys", .steps = {F2, F3}, .modes = kCodesOnce, .keysMarked = true},
        {.name = "an F3 code lasts until the next change", .steps = {F2, F3, kType}, .modes = kF2, .keysMarked = false},
        {.name = "F3 again unmarks the keys", .steps = {F2, F3, F3}, .modes = kF2, .keysMarked = false},
        {.name = "F4 codes follow every change", .steps = {F2, F4, kType, kType}, .modes = kCodesAlways,
         .keysMarked = true},
        {.name = "F4 again unmarks the keys", .steps = {F2, F4, F4}, .modes = kF2, .keysMarked = false},
        {.name = "F3 over F4 leaves the keys marked", .steps = {F2, F4, F3}, .modes = kF2, .keysMarked = true},
        {.name = "... until the next change", .steps = {F2, F4, F3, kType}, .modes = kF2, .keysMarked = false},
        {.name = "F1 while F2 is on ends both and the codes", .steps = {F2, F4, F1}, .modes = kOff, .keysMarked = true},
        {.name = "F2 off leaves F1 pending", .steps = {F1, F2, F2}, .modes = kF1Pending, .keysMarked = false},
        {.name = "the next change ends the pending F1", .steps = {F1, F2, F2, kType}, .modes = kOff,
         .keysMarked = false},
        {.name = "F1 under F2 outlasts a change", .steps = {F1, F2, kType}, .modes = kF1AndF2, .keysMarked = false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so the switches and markers of one case never carry over to
        // the next.
        HintsOnScreen s;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            // Nested under the case name, so a failure shows both the case and the step number,
            // counted from 1.
            SCOPED_TRACE("after step " + std::to_string(i + 1));
            s.step(c.steps[i]);
            const HintModes &now = s.f.tutor().hintModes();
            // The cover is visible exactly when hintsShown is off; for kF1Pending, for example,
            // the cover stays up although picturesOnce is set.
            EXPECT_EQ(s.f.tutor().model().hintCover.visible, !now.hintsShown) << "the cover hides the hint area";
            // With codes shown, all 12 labels are visible and none is blank-hidden; with codes
            // off, none are visible.
            EXPECT_EQ(s.visibleCodeLabels(), now.codesShown ? 12 : 0);
            // The marker rule is checked only after typing: a key press such as F3 over F4 can
            // leave keys marked with codesAlways off, and the next change then clears them.
            if (c.steps[i] == kType) {
                EXPECT_EQ(s.anyKeyMarked(), now.codesAlways) << "a change unmarks the keys unless F4 is on";
            }
        }
        EXPECT_EQ(describe(s.f.tutor().hintModes()), describe(c.modes));
        EXPECT_EQ(s.anyKeyMarked(), c.keysMarked);
    }
}

// No text is open, so none of the four keys does anything.
TEST(HintModesOnScreen, TheKeysNeedATextOpen)
{
    TutorFixture f;
    for (const Key k : {Key::F1, Key::F2, Key::F3, Key::F4}) {
        // keyPress returns false for each key, with either value of its second argument.
        EXPECT_FALSE(f.tutor().keyPress(k, true));
        EXPECT_FALSE(f.tutor().keyPress(k, false));
    }
    // The switches stay all off, and the cover still hides the hint area.
    EXPECT_EQ(describe(f.tutor().hintModes()), describe(kOff));
    EXPECT_TRUE(f.tutor().model().hintCover.visible);
}

// Opening a text that fails behaves like the PracticeClosed event from kF1AndF2: the pictures go,
// F1 stays pending.
TEST(HintModesOnScreen, AFailedTextTurnsTheHintsOffButLeavesF1Pending)
{
    // F1 over F2, then a text that cannot be opened: F1 still waits, so the next F1 turns it off
    // instead of on.
    HintsOnScreen s;
    // F1 then F2 reaches kF1AndF2, the state from which a close leaves F1 pending.
    s.step(Key::F1);
    s.step(Key::F2);
    // gone.txt is never written, so the open fails.
    s.f.open(s.f.practice(QStringLiteral("gone.txt")));
    EXPECT_EQ(describe(s.f.tutor().hintModes()), describe(kF1Pending));
    EXPECT_TRUE(s.f.tutor().model().hintCover.visible);
    // The codes are off as well as the pictures, so no code label is visible.
    EXPECT_EQ(s.visibleCodeLabels(), 0);
}

} // namespace
} // namespace orvane::test
