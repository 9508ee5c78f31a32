/*
 * Checks that RampValue spreads its values evenly over a number of points with both ends included:
 * 2 to 4 over five points rises by 2 / 4 = 0.5 a point.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/mapgen/links/LinkRamp.h"

namespace {

TEST(LinkRampTest, StepsEvenlyFromTheFirstValueToTheLast) {
    const struct {
        const char* what;
        float from;
        float to;
        std::vector<float> steps;
    } cases[] = {
        {"one point takes the start", 2, 4, {2}},
        {"two points", 2, 4, {2, 4}},
        {"five points", 2, 4, {2, 2.5f, 3, 3.5f, 4}},
        {"falling", 30, 10, {30, 20, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected list's length is also the point count passed in.
        for (size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_EQ(RampValue(c.from, c.to, i, c.steps.size()), c.steps[i]) << i;
    }
}

}  // namespace
