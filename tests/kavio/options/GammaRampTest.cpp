#include <gtest/gtest.h>

#include "kavio/options/GammaRamp.h"

namespace {

TEST(GammaRampTest, NeutralSettingsGiveAStraightRamp) {
    const SGammaCurve curve = ComputeGammaCurve(0, 0, 0);
    EXPECT_EQ(curve.entries[0], 0);
    EXPECT_EQ(curve.entries[255], 65280);
    for (int i = 1; i < GAMMA_RAMP_ENTRIES; ++i) {
        EXPECT_GT(curve.entries[i], curve.entries[i - 1]);
        EXPECT_NEAR(curve.entries[i], i * 256, 1);
    }
    EXPECT_EQ(curve.brightness, 0);
}

TEST(GammaRampTest, SettingsAreClampedHalvedAndShapeTheCurve) {
    struct SCase {
        float brightness, contrast, gamma;
        int first, middle, last;
    };
    const SCase cases[] = {
        // Brightness lifts every entry by half the scale at most.
        {1, 0, 0, 32640, 65280, 65280},
        {-3, 0, 0, 0, 0, 32640},
        // Negative contrast flattens the curve around the middle: slope 1/3.
        {0, -1, 0, 21760, 32640, 43520},
        // Positive contrast steepens it: slope 3, clamped at both ends.
        {0, 1, 0, 0, 32640, 65280},
    };
    for (const SCase& c : cases) {
        const SGammaCurve curve = ComputeGammaCurve(c.brightness, c.contrast, c.gamma);
        SCOPED_TRACE(testing::Message() << c.brightness << ", " << c.contrast << ", " << c.gamma);
        EXPECT_NEAR(curve.entries[0], c.first, 1);
        EXPECT_NEAR(curve.entries[255], c.last, 1);
        // Entry 127.5 is the middle; take the mean of its neighbours.
        EXPECT_NEAR((curve.entries[127] + curve.entries[128]) / 2, c.middle, 300);
    }
    EXPECT_EQ(ComputeGammaCurve(7, 0, 0).brightness, 0.5f);
    // Gamma bends the middle up or down, the ends stay.
    const SGammaCurve up = ComputeGammaCurve(0, 0, 1), down = ComputeGammaCurve(0, 0, -1);
    EXPECT_GT(up.entries[128], 128 * 256 + 10000);
    EXPECT_LT(down.entries[128], 128 * 256 - 5000);
    EXPECT_EQ(up.entries[255], 65280);
    EXPECT_EQ(down.entries[0], 0);
}

}  // namespace
