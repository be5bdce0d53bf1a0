/*
 * Checks the conversions between seconds, minutes and clock texts, and the stepping of a clock
 * text by one second in either direction. The functions are static and keep no state, so each
 * table row stands alone. Unreadable or negative input counts as zero, and hours grow past two
 * digits instead of wrapping at a day.
 */
#include "common/TimeTool.h"

#include <gtest/gtest.h>

namespace {

// One number in four notations: clock always has hours, clock2 drops them below one hour, minutes
// lets the minutes run past 59, and words drops leading units that are zero. For example, 3725 is
// 3600 + 2 * 60 + 5: "01:02:05" in both clocks, but "62:05" in minutes.
struct SecondsCase {
    int seconds;
    const char *clock;
    const char *clock2;
    const char *minutes;
    const char *words;
};

// Gives the text one second before and after the clock, and its whole minutes with the seconds
// dropped: "01:30:45" gives 1 * 60 + 30 = 90.
struct ClockCase {
    const char *clock;
    const char *earlier;
    const char *later;
    int minutes;
};

} // namespace

TEST(TimeToolTest, SecondsToClockTexts)
{
    const SecondsCase cases[] = {
        {0, "00:00:00", "00:00", "00:00", "0秒"},
        {5, "00:00:05", "00:05", "00:05", "5秒"},
        {59, "00:00:59", "00:59", "00:59", "59秒"},
        {125, "00:02:05", "02:05", "02:05", "2分5秒"},
        {3600, "01:00:00", "01:00:00", "60:00", "1时0分0秒"},
        {3725, "01:02:05", "01:02:05", "62:05", "1时2分5秒"},
        {360000, "100:00:00", "100:00:00", "6000:00", "100时0分0秒"},
        {-5, "00:00:00", "00:00", "00:00", "0秒"},
    };
    for (const auto &c : cases) {
        // Names the row in each failure message, since the four checks do not print the input.
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TimeTool::getTimeBySecond(c.seconds), c.clock);
        EXPECT_EQ(TimeTool::getTimeBySecond2(c.seconds), c.clock2);
        EXPECT_EQ(TimeTool::getMinuteTimeBySecond(c.seconds), c.minutes);
        EXPECT_EQ(TimeTool::getWordTimeBySecond(c.seconds), QString::fromUtf8(c.words));
    }
}

TEST(TimeToolTest, MinutesToClockText)
{
    EXPECT_EQ(TimeTool::getTimeByMinute(75), "01:15:00");
    EXPECT_EQ(TimeTool::getTimeByMinute(0), "00:00:00");
    EXPECT_EQ(TimeTool::getTimeByMinute(6000), "100:00:00");
}

TEST(TimeToolTest, StepsAClockTextByOneSecond)
{
    // The rows cover borrowing and carrying across minutes and hours. Counting down stops at
    // "00:00:00", and counting up from "99:59:59" goes on to "100:00:00".
    const ClockCase cases[] = {
        {"10:00:00", "09:59:59", "10:00:01", 600},
        {"09:59:59", "09:59:58", "10:00:00", 599},
        {"01:00:00", "00:59:59", "01:00:01", 60},
        {"00:01:00", "00:00:59", "00:01:01", 1},
        {"00:00:00", "00:00:00", "00:00:01", 0},
        {"00:59:59", "00:59:58", "01:00:00", 59},
        {"01:30:45", "01:30:44", "01:30:46", 90},
        {"99:59:59", "99:59:58", "100:00:00", 5999},
        {"ab:cd:ef", "00:00:00", "00:00:01", 0},      // parts that are no numbers read as 0
        {"1", "00:59:59", "01:00:01", 60},            // too short: the hours are read, the rest is 0
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clock);
        EXPECT_EQ(TimeTool::getFallTime(c.clock), c.earlier);
        EXPECT_EQ(TimeTool::getOnlineTime(c.clock), c.later);
        EXPECT_EQ(TimeTool::getIntOfMinute(c.clock), c.minutes);
    }
    // A null text reads as zero, so one step up gives one second and a step down stays at zero.
    EXPECT_EQ(TimeTool::getOnlineTime(QString()), "00:00:01");
    EXPECT_EQ(TimeTool::getFallTime(QString()), "00:00:00");
    EXPECT_EQ(TimeTool::getIntOfMinute(QString()), 0);
}
