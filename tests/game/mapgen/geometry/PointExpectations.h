#pragma once
// Comparing the generator's point lists, which are reproducible to the bit.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "base/Vectors.h"

inline void ExpectSamePoints(const std::vector<CVec2>& actual, const std::vector<CVec2>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].x, expected[i].x) << i;
        EXPECT_EQ(actual[i].y, expected[i].y) << i;
    }
}
