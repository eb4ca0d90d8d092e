#include "practice/exercise_clock.h"

#include "tests/core/harness.h"

namespace orvane::test {
namespace {

TEST(ExerciseClock, ElapsedTime)
{
    struct Case { float t; const char *caption; };
    const Case cases[] = {
        {1.0f, " 0:00:01"}, {10.0f, " 0:00:10"}, {125.0f, " 0:02:05"},
        {58.5f, " 0:00:58"},   // half to the even neighbour
        {59.5f, " 0:00:00"},   // 60 is even, its remainder 0, and the minutes are still 0
        {3900.0f, " 1:05:00"}, // from one hour on, the minutes within the hour
        {36000.0f + 59 * 60 + 1, " 10:59:01"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(elapsedCaption(c.t), QString::fromUtf8(c.caption)) << "T = " << c.t;
}

TEST(ExerciseClock, SpeedInSinglePrecision)
{
    EXPECT_EQ(speedCaption(1, 1.0f), QStringLiteral("60"));
    EXPECT_EQ(speedCaption(1, 1.0078125f), QStringLiteral("59"));
    EXPECT_EQ(speedCaption(35, 60.0f), QStringLiteral("35"));
    EXPECT_EQ(speedCaption(5, 0.0f), QString());
    EXPECT_EQ(speedCaption(5, -1.0f), QString());
}

TEST(ExerciseClock, AccuracyRoundsDownAfterTheDoubleQuotient)
{
    struct Case { std::int16_t right, types; const char *caption; };
    const Case cases[] = {{1, 1, "100%"}, {2, 3, " 66%"}, {57, 100, " 56%"}, {29, 50, " 57%"}, {0, 4, " 0%"}, {1, 20, " 5%"}};
    for (const Case &c : cases)
        EXPECT_EQ(accuracyCaption(c.right, c.types), QString::fromUtf8(c.caption)) << c.right << " of " << c.types;
}

class ClockTick : public Harness {};

TEST_F(ClockTick, FirstKeystrokeStartsTheClockAndTicksComputeFromIt)
{
    writeText(practice(QStringLiteral("a.txt")), crlf({QStringLiteral("我们")}));
    open(practice(QStringLiteral("a.txt")));
    clock.now = 5000.0f;
    type(QStringLiteral("我"));
    EXPECT_TRUE(w.model().timer1Enabled);
    EXPECT_EQ(w.Times, 5000.0f);
    clock.now = 5003.0f;
    type(QStringLiteral("x"));
    EXPECT_EQ(w.Times, 5000.0f) << "later keystrokes leave the start alone";
    clock.now = 5060.0f;
    w.timer1Tick();
    EXPECT_EQ(w.model().lbtime.caption, QStringLiteral(" 0:01:00"));
    EXPECT_EQ(w.model().lbshudu.caption, QStringLiteral("2"));
    EXPECT_EQ(w.model().lbZql.caption, QStringLiteral(" 50%"));

    // Opening a text stops the clock and resets the figures, without a leading blank.
    open(practice(QStringLiteral("a.txt")));
    EXPECT_FALSE(w.model().timer1Enabled);
    EXPECT_EQ(w.Times, 0.0f);
    EXPECT_EQ(w.model().lbtime.caption, QStringLiteral("0:00:00"));
    EXPECT_EQ(w.model().lbshudu.caption, QStringLiteral("0"));
    EXPECT_EQ(w.model().lbZql.caption, QStringLiteral("100%"));
}

TEST_F(ClockTick, AnExerciseAcrossMidnightKeepsCounting)
{
    writeText(practice(QStringLiteral("a.txt")), crlf({QStringLiteral("我们")}));
    open(practice(QStringLiteral("a.txt")));
    clock.now = 86399.0f;
    type(QStringLiteral("我"));
    clock.now = 2.0f;
    w.timer1Tick();
    EXPECT_EQ(w.model().lbtime.caption, QStringLiteral(" 0:00:03"));
    EXPECT_EQ(w.model().lbshudu.caption, QStringLiteral("20"));
}

} // namespace
} // namespace orvane::test
