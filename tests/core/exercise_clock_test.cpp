/*
 * Tests the captions for elapsed time, speed and accuracy, and how the tutor's exercise clock
 * starts and ticks. The pure caption functions are checked against tables of inputs. The ClockTick
 * fixture then drives the tutor with a settable clock.now, typing keystrokes and calling
 * clockTick. It shows that the first keystroke stamps the start, that ticks work out the figures
 * from that start, and that opening a text resets them.
 */
#include "engine/exercise/exercise_figures.h"

#include "tests/common/tutor_fixture.h"

namespace orvane::test {
namespace {

TEST(ExerciseClock, ElapsedTime)
{
    struct Case { const char *name; float t; const char *caption; };
    // Seconds are rounded half to even: 58.5 becomes 58, and 59.5 becomes 60. The cases require
    // that 60 be shown as a seconds remainder of 0 while the minutes stay 0, so no minute is
    // carried from the rounding.
    const Case cases[] = {
        {.name = "one second", .t = 1.0f, .caption = " 0:00:01"},
        {.name = "ten seconds", .t = 10.0f, .caption = " 0:00:10"},
        {.name = "minutes and seconds", .t = 125.0f, .caption = " 0:02:05"},
        {.name = "half to the even neighbour", .t = 58.5f, .caption = " 0:00:58"},
        {.name = "60 is even, its remainder 0, and the minutes are still 0", .t = 59.5f, .caption = " 0:00:00"},
        {.name = "from one hour on, the minutes within the hour", .t = 3900.0f, .caption = " 1:05:00"},
        {.name = "two-digit hours", .t = 36000.0f + 59 * 60 + 1, .caption = " 10:59:01"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(elapsedCaption(c.t), QString::fromUtf8(c.caption)) << c.name << ", T = " << c.t;
}

TEST(ExerciseClock, SpeedInSinglePrecision)
{
    // Speed is keystrokes per minute, rounded down. One keystroke in 1.0078125 s is about 59.5 a
    // minute and shows as 59. A time of zero or less gives an empty caption.
    struct Case { const char *name; std::int16_t keystrokes; float t; const char *caption; };
    const Case cases[] = {
        {.name = "one a second", .keystrokes = 1, .t = 1.0f, .caption = "60"},
        {.name = "rounded down", .keystrokes = 1, .t = 1.0078125f, .caption = "59"},
        {.name = "one minute", .keystrokes = 35, .t = 60.0f, .caption = "35"},
        {.name = "no time passed", .keystrokes = 5, .t = 0.0f, .caption = ""},
        {.name = "negative time", .keystrokes = 5, .t = -1.0f, .caption = ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(speedCaption(c.keystrokes, c.t), QString::fromUtf8(c.caption)) << c.name;
}

TEST(ExerciseClock, AccuracyRoundsDownAfterTheDoubleQuotient)
{
    // Accuracy rounds down after a double division. 57/100 times 100 falls just below 57, so it
    // shows 56; 29/50 likewise shows 57. Values under 100 carry one leading blank.
    struct Case { std::int16_t right, keystrokes; const char *caption; };
    const Case cases[] = {
        {.right = 1, .keystrokes = 1, .caption = "100%"},  {.right = 2, .keystrokes = 3, .caption = " 66%"},
        {.right = 57, .keystrokes = 100, .caption = " 56%"}, {.right = 29, .keystrokes = 50, .caption = " 57%"},
        {.right = 0, .keystrokes = 4, .caption = " 0%"},   {.right = 1, .keystrokes = 20, .caption = " 5%"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(accuracyCaption(c.right, c.keystrokes), QString::fromUtf8(c.caption)) << c.right << " of " << c.keystrokes;
}

class ClockTick : public TutorTest {};

TEST_F(ClockTick, FirstKeystrokeStartsTheClockAndTicksComputeFromIt)
{
    writeText(practice(QStringLiteral("a.txt")), crlf({QStringLiteral("我们")}));
    open(practice(QStringLiteral("a.txt")));
    const MainWindowModel &m = tutor().model();
    // The clock reads 5000 when the first keystroke comes. At 5060 a tick sees 60 s, two
    // keystrokes (2 a minute) and one of the two right (50%).
    clock.now = 5000.0f;
    type(QStringLiteral("我"));
    EXPECT_TRUE(m.clockRunning);
    EXPECT_EQ(tutor().exercise().clockStart(), 5000.0f);
    clock.now = 5003.0f;
    type(QStringLiteral("x"));
    EXPECT_EQ(tutor().exercise().clockStart(), 5000.0f) << "later keystrokes leave the start alone";
    clock.now = 5060.0f;
    tutor().clockTick();
    EXPECT_EQ(m.elapsedTime.caption, QStringLiteral(" 0:01:00"));
    EXPECT_EQ(m.speed.caption, QStringLiteral("2"));
    EXPECT_EQ(m.accuracy.caption, QStringLiteral(" 50%"));

    // Opening a text stops the clock and resets the figures, without a leading blank.
    open(practice(QStringLiteral("a.txt")));
    EXPECT_FALSE(m.clockRunning);
    EXPECT_FALSE(tutor().exercise().clockStart()) << "not started";
    // Reset captions carry no leading blank, unlike those a tick writes.
    EXPECT_EQ(m.elapsedTime.caption, QStringLiteral("0:00:00"));
    EXPECT_EQ(m.speed.caption, QStringLiteral("0"));
    EXPECT_EQ(m.accuracy.caption, QStringLiteral("100%"));
}

TEST_F(ClockTick, AnExerciseAcrossMidnightKeepsCounting)
{
    writeText(practice(QStringLiteral("a.txt")), crlf({QStringLiteral("我们")}));
    open(practice(QStringLiteral("a.txt")));
    // The exercise starts at 86399 s, and the tick comes at 2 s. The expected 3 s is 2 + 86400 −
    // 86399, so a day is added back when the clock passes midnight. One keystroke in 3 s gives 20
    // a minute.
    clock.now = 86399.0f;
    type(QStringLiteral("我"));
    clock.now = 2.0f;
    tutor().clockTick();
    EXPECT_EQ(tutor().model().elapsedTime.caption, QStringLiteral(" 0:00:03"));
    EXPECT_EQ(tutor().model().speed.caption, QStringLiteral("20"));
}

} // namespace
} // namespace orvane::test
