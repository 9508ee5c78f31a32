/*
 * Checks the runtime's random numbers: a fixed sequence for seed 1, a bounded range, and separate
 * state for each thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/crt/Rand.h"

namespace {

TEST(RandTest, RuntimeSequence) {
    NCrt::srand(1);
    EXPECT_EQ(NCrt::rand(), 41);
    EXPECT_EQ(NCrt::rand(), 18467);
    EXPECT_EQ(NCrt::rand(), 6334);

    NCrt::srand(1);
    EXPECT_EQ(NCrt::rand(), 41);  // srand restarts the sequence
}

TEST(RandTest, StaysInRangeAndStartsAsSeededWithOnePerThread) {
    int first = -1;
    // A new thread starts as if seeded with 1, whatever this thread has drawn, so its first number
    // is 41.
    std::thread([&] { first = NCrt::rand(); }).join();
    EXPECT_EQ(first, 41);

    NCrt::srand(0xFFFFFFFFu);
    for (int i = 0; i < 100000; ++i) {
        const int value = NCrt::rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, NCrt::RAND_MAX_VALUE);
    }
}

}  // namespace
