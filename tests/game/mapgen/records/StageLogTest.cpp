/*
 * Checks LogStageTime through captured debug output: it prints the milliseconds since the given
 * tick count and moves that count forward to now. The tests set the clock back or ahead by a known
 * amount and allow for time passing while they run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/mapgen/StageLog.h"
#include "platform/win32/Timers.h"
#include "tests/support/DebugOutputCapture.h"

namespace {

// The milliseconds of a line "<stage> <n> ms\n"; -1 when the line is not
// of that form.
int Milliseconds(const std::string& line, const std::string& stage) {
    int ms = -1;
    // Room for the two characters that %2s may store and the closing zero.
    char tail[4] = {};
    const std::string format = stage + " %d %2s";
    // The last character is looked at only after both conversions succeeded, so the line cannot be
    // empty there.
    if (std::sscanf(line.c_str(), format.c_str(), &ms, tail) != 2 || std::string(tail) != "ms" ||
        line.back() != '\n')
        return -1;
    return ms;
}

TEST(StageLogTest, EachLineTellsTheTimeSinceThePreviousOne) {
    CDebugOutputCapture capture;
    const DWORD before = GetTickCount();
    DWORD stageStart = before - 1000;

    LogStageTime(stageStart, "CreateRandomMap. Create.");
    const std::string first = capture.Text();
    EXPECT_GE(Milliseconds(first, "CreateRandomMap. Create."), 1000) << first;
    // The difference is unsigned: a clock still at before - 1000 would wrap to nearly 2^32, while
    // one at or after before stays small.
    EXPECT_LT(stageStart - before, 0x80000000u) << "the clock was set to now";

    capture.Clear();
    LogStageTime(stageStart, "CreateRandomMap. Fill default field.");
    const DWORD after = GetTickCount();
    const std::string second = capture.Text();
    const int ms = Milliseconds(second, "CreateRandomMap. Fill default field.");
    EXPECT_GE(ms, 0) << second;
    // Bounded by the time since the test began, so the 1000 ms of the first stage must not be
    // counted again.
    EXPECT_LE(static_cast<DWORD>(ms), after - before) << second;
}

TEST(StageLogTest, AClockAheadOfTheCounterPrintsANegativeTime) {
    CDebugOutputCapture capture;
    // Five seconds ahead, so the signed result begins at -5000 and rises towards zero as time
    // passes.
    DWORD stageStart = GetTickCount() + 5000;
    LogStageTime(stageStart, "Save map.");
    int ms = 0;
    ASSERT_EQ(std::sscanf(capture.Text().c_str(), "Save map. %d ms", &ms), 1) << capture.Text();
    EXPECT_LT(ms, 0);
    EXPECT_GE(ms, -5000);
}

}  // namespace
