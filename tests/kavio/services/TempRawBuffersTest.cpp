/*
 * Exercises the scratch buffers handed out by index. A request that fits gets the same block back,
 * a larger one gets a block that still holds the old bytes, and each index has its own block.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "kavio/services/Hooks.h"
#include "kavio/services/TempRawBuffers.h"

namespace {

TEST(TempRawBuffersTest, GrowOnlyWhenTooSmallKeepingTheirBytes) {
    CTempRawBuffers buffers;
    BYTE* third = buffers.Get(8, 3);
    ASSERT_NE(third, nullptr);
    // Asking for 8 bytes already yields room for 32, so this second request must not move the
    // block.
    EXPECT_EQ(buffers.Get(32, 3), third);  // 32 zero bytes from the start
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(third[i], 0) << i;
    for (int i = 0; i < 32; ++i)
        third[i] = static_cast<BYTE>(i + 1);

    BYTE* grown = buffers.Get(64, 3);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(grown[i], i + 1) << i;
    std::memset(grown, 0xEE, 64);  // the whole new capacity is usable
    EXPECT_EQ(buffers.Get(64, 3), grown);
    EXPECT_EQ(buffers.Get(10, 3), grown);
    EXPECT_NE(buffers.Get(8, 4), grown);
}

TEST(TempRawBuffersTest, IndexOutsideTheTenGivesNull) {
    CTempRawBuffers buffers;
    for (int index : {-1, 10, 1000})
        EXPECT_EQ(buffers.Get(8, index), nullptr) << index;
    for (int index = 0; index < CTempRawBuffers::COUNT; ++index)
        EXPECT_NE(buffers.Get(8, index), nullptr) << index;
    // The hook applies the same bound: 10 is the first index past the end.
    EXPECT_EQ(GetTempRawBuffer_Hook(8, 10), nullptr);
}

}  // namespace
