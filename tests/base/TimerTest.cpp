#include <gtest/gtest.h>

#include "base/Timer.h"
#include "platform/win32/Threads.h"

namespace {

TEST(TimerTest, ConsecutiveCallsMeasureConsecutiveLaps) {
    // A sleep advances the monotonic clock, so each lap has ticks in it.
    uint64_t stamp = 0;
    const uint64_t start = GetTicks(&stamp);
    EXPECT_EQ(stamp, start);
    Sleep(1);
    const double first = GetElapsedSeconds(&stamp);
    const uint64_t lapEnd = stamp;
    EXPECT_GT(lapEnd, start);
    EXPECT_DOUBLE_EQ(first, TicksToSeconds(static_cast<int64_t>(lapEnd - start)));
    Sleep(1);
    const double second = GetElapsedSeconds(&stamp);
    EXPECT_GT(stamp, lapEnd);
    EXPECT_DOUBLE_EQ(second, TicksToSeconds(static_cast<int64_t>(stamp - lapEnd)));
    EXPECT_GT(second, 0.0);
}

TEST(TimerTest, CalibrationPassesAreJudgedAndMeasured) {
    const LONGLONG frequency = 1000000000;
    const struct {
        const char* what;
        SCalibrationPass pass;
        double secondsPerTick;  // 0: the pass is repeated
    } cases[] = {
        {"a 3 GHz clock over 100 ms", {1000, 1102, 3e8, 5000, 5000 + 100000000}, 1.0 / 3e9},
        {"the millisecond count wraps", {0xFFFFFFC0u, 38, 3e8, 0, 100000000}, 1.0 / 3e9},
        {"milliseconds count 1024 to the second", {0, 1075, 2e9, 0, 1000000000}, 0.5e-9},
        {"just over 0.05 s apart", {0, 1077, 2e9, 0, 1000000000}, 0.0},
        {"preempted between the two clocks", {0, 100, 2e8, 0, 200000000}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<double> measured = SecondsPerTickOfPass(c.pass, frequency);
        if (c.secondsPerTick == 0.0) {
            EXPECT_FALSE(measured.has_value());
        } else {
            ASSERT_TRUE(measured.has_value());
            EXPECT_DOUBLE_EQ(*measured, c.secondsPerTick);
        }
    }
}

TEST(TimerTest, StartUpCalibrationIsSane) {
    // Ticks are nanoseconds here. The bounds are loose on purpose: a pass is
    // accepted only when its clocks agree, and a factor ten off would need a
    // pass stalled for far longer than any test run.
    EXPECT_GT(TicksToSeconds(1000000000), 0.1);
    EXPECT_LT(TicksToSeconds(1000000000), 10.0);
    EXPECT_DOUBLE_EQ(TicksToSeconds(0), 0.0);
    EXPECT_LT(TicksToSeconds(-1000), 0.0);
}

}  // namespace
