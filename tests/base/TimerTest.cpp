#include <gtest/gtest.h>

#include "base/Random.h"
#include "base/Timer.h"
#include "platform/win32/Threads.h"

namespace {

TEST(TimerTest, ConsecutiveCallsMeasureConsecutiveLaps) {
    uint64_t stamp = 0;
    const uint64_t start = GetTicks(&stamp);
    EXPECT_EQ(stamp, start);
    Sleep(30);
    const double first = GetElapsedSeconds(&stamp);
    EXPECT_GE(first, 0.030 * 0.99);
    EXPECT_GT(stamp, start);
    const uint64_t lapStart = stamp;
    Sleep(20);
    EXPECT_GE(GetElapsedSeconds(&stamp), 0.020 * 0.99);
    EXPECT_GT(stamp, lapStart);
}

TEST(TimerTest, CalibrationMatchesThePerformanceCounter) {
    // Ticks and counter are one clock of nanoseconds here; the measured factor
    // lies within the drift of one calibration pass.
    EXPECT_NEAR(TicksToSeconds(1000000000), 1.0, 0.01);
    CalibrateTicks();
    EXPECT_NEAR(TicksToSeconds(1000000000), 1.0, 0.01);
    EXPECT_DOUBLE_EQ(TicksToSeconds(0), 0.0);
    EXPECT_LT(TicksToSeconds(-1000), 0.0);
}

// The helper's sequence is fixed at every start; this is the only test that
// draws from it.
TEST(RandomTest, SequenceStartsTheSameAtEveryLoad) {
    EXPECT_EQ(GetRandom(), 38);
    EXPECT_EQ(GetRandom(), 7719);
    EXPECT_EQ(GetRandom(), 21238);
    for (int i = 0; i < 1000; ++i) {
        const int value = GetRandom();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
    }
}

}  // namespace
