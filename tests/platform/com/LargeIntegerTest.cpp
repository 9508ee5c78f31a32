#include <gtest/gtest.h>

#include "platform/com/Stream.h"
#include "platform/win32/Timers.h"

namespace {

// Stream positions and the performance counter share one 64-bit type, so a
// file may use both.
TEST(LargeIntegerTest, StreamsAndCountersShareOneTypeWithItsHalves) {
    LARGE_INTEGER count;
    ASSERT_TRUE(QueryPerformanceCounter(&count));
    EXPECT_EQ(count.LowPart, static_cast<DWORD>(count.QuadPart));
    const LARGE_INTEGER back{-2};
    EXPECT_EQ(back.LowPart, 0xFFFFFFFEu);
    EXPECT_EQ(back.HighPart, -1);
    const ULARGE_INTEGER size{0x123456789ull};
    EXPECT_EQ(size.LowPart, 0x23456789u);
    EXPECT_EQ(size.HighPart, 1u);
}

}  // namespace
