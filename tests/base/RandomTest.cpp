#include <gtest/gtest.h>

#include "base/Random.h"

namespace {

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
