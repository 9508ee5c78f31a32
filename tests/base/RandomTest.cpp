#include <gtest/gtest.h>

#include "base/Random.h"

namespace {

// The helper's sequence is fixed at every start; this is the only test of
// this program that draws from it without setting the seed.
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

TEST(RandomTest, ASeedRestartsTheSequence) {
    SetRandomSeed(0);
    EXPECT_EQ(GetRandom(), 38);
    const int second = GetRandom();
    EXPECT_EQ(second, 7719);
    // The state after the first draw from 0 is 0 * 214013 + 2531011.
    SetRandomSeed(2531011);
    EXPECT_EQ(GetRandom(), second);
}

}  // namespace
