/*
 * Checks a timer that cuts time into segments of equal length. Update takes the current time and
 * tells whether a whole segment has passed since the start; NextSegment then moves the start on by
 * one length and counts the segment. A late caller repeats NextSegment until it returns false.
 */
#include "game/shell/timers/SegmentTimer.h"

#include <gtest/gtest.h>

#include "tests/game/shell/timers/TimerTestSupport.h"

namespace {

TEST(SegmentTimerTest, ASegmentIsDueOnceAWholeLengthHasPassed) {
    CRefPtr<CSegmentTimer> timer = new CSegmentTimer;
    EXPECT_EQ(timer->GetValue(), 50u);
    EXPECT_EQ(timer->GetLength(), 50);
    EXPECT_FALSE(timer->Update(99));
    EXPECT_FALSE(timer->NextSegment());
    // From 50 to 149 is 99 ms, so one segment is due. Ending it moves the start to 100 and leaves
    // 49 ms, one short of the next.
    EXPECT_TRUE(timer->Update(149));
    EXPECT_TRUE(timer->NextSegment());
    EXPECT_EQ(timer->GetValue(), 100u);
    EXPECT_EQ(timer->GetSegment(), 1);
    EXPECT_FALSE(timer->NextSegment());
    EXPECT_FALSE(timer->Update(149));
    EXPECT_TRUE(timer->Update(150));
    EXPECT_TRUE(timer->NextSegment());
    EXPECT_EQ(timer->GetValue(), 150u);
}

TEST(SegmentTimerTest, ACallerBehindCatchesUpOneSegmentAtATime) {
    CRefPtr<CSegmentTimer> timer = new CSegmentTimer;
    // A new length leaves the start at 50, off the grid of 20; five segments later it is 150, with
    // 3 ms left over.
    timer->SetLength(20);
    timer->SetSegment(7);
    EXPECT_TRUE(timer->Update(50 + 5 * 20 + 3));
    EXPECT_EQ(RunDueSegments(timer), 5);
    EXPECT_EQ(timer->GetSegment(), 12);
    EXPECT_EQ(timer->GetValue(), 150u);
}

// Starts are rounded down to a multiple of the length, 137 to 100. The value -1 becomes the
// highest unsigned time, so the next update counts as earlier and pulls the start down to its own
// grid point, 1234 to 1200.
TEST(SegmentTimerTest, ValuesAndEarlierTimesLandOnTheGridOfLengths) {
    const struct {
        const char* what;
        int length;
        Milliseconds start;  // given to SetValue
        Milliseconds time;   // then given to Update
        Milliseconds expectedStart;
    } cases[] = {
        {"a value inside a segment", 50, 137, 140, 100},
        {"a value on the grid", 50, 200, 210, 200},
        {"an earlier time moves the start down", 50, 1000, 137, 100},
        {"-1 restarts the grid at the next time", 50, static_cast<Milliseconds>(-1), 1234, 1200},
        {"another length", 30, 100, 100, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRefPtr<CSegmentTimer> timer = new CSegmentTimer;
        timer->SetLength(c.length);
        timer->SetValue(c.start);
        timer->Update(c.time);
        EXPECT_EQ(timer->GetValue(), c.expectedStart);
    }
}

TEST(SegmentTimerTest, ALengthOfZeroIsRefusedSoEverySegmentEnds) {
    CRefPtr<CSegmentTimer> timer = new CSegmentTimer;
    // With length 0, ending a segment would not move the start, and a loop over due segments could
    // not finish. The old 50 stays, so 260 - 100 = 160 ms holds three segments.
    timer->SetLength(0);
    EXPECT_EQ(timer->GetLength(), 50);
    timer->SetValue(137);
    EXPECT_EQ(timer->GetValue(), 100u);
    timer->Update(260);
    EXPECT_EQ(RunDueSegments(timer), 3);
}

}  // namespace
