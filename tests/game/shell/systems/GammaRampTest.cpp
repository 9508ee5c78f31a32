/*
 * Runs the gamma ramp builder against a graphics engine that records calls instead of touching a
 * display. Each ramp test hands BuildGammaRamp a fresh recorder, then reads the captured ramp
 * entries, gamma triples and calibration flags. Expected entries follow from i / 255, adjusted and
 * clamped to 0..1, times 65280. The last two tests cover a null engine and ApplyGamma while the
 * game systems are not running.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/shell/systems/GameSystems.h"
#include "tests/support/NullModules.h"
#include "tests/support/RegistrySlot.h"

namespace {

class CGammaRecordingGFX : public CNullGFX {
public:
    void SetGamma(float brightness, float contrast, float gamma) override {
        vGammas.push_back({brightness, contrast, gamma});
    }
    bool SetGammaRamp(const D3DGAMMARAMP* ramp, bool calibrate) override {
        // Stores a copy of the table, so the tests can read it after BuildGammaRamp returns,
        // whatever becomes of the caller's pointer.
        vRamps.push_back(*ramp);
        vCalibrations.push_back(calibrate);
        return true;
    }

    std::vector<std::vector<float>> vGammas;
    std::vector<D3DGAMMARAMP> vRamps;
    std::vector<bool> vCalibrations;
};

TEST(GammaRampTest, NeutralValuesGiveTheIdentityRampUpTo0xFF00) {
    CRefPtr<CGammaRecordingGFX> gfx = new CGammaRecordingGFX;
    BuildGammaRamp(0, 0, 0, gfx, true, true);
    ASSERT_EQ(gfx->vRamps.size(), 1u);
    const D3DGAMMARAMP& ramp = gfx->vRamps[0];
    EXPECT_EQ(ramp.red[0], 0);
    EXPECT_EQ(ramp.red[255], 0xFF00);
    for (int i = 0; i < 256; ++i) {
        // i / 255 × 65280 is 256 i, less a float's rounding at the most.
        EXPECT_LE(ramp.red[i], 256 * i) << i;
        EXPECT_GE(ramp.red[i], 256 * i - 1) << i;
        EXPECT_EQ(ramp.green[i], ramp.red[i]) << i;
        EXPECT_EQ(ramp.blue[i], ramp.red[i]) << i;
    }
    // With both flags true the three raw values also reach SetGamma; the full contrast test passes
    // false twice and expects no such call.
    EXPECT_EQ(gfx->vGammas, (std::vector<std::vector<float>>{{0, 0, 0}}));
    EXPECT_EQ(gfx->vCalibrations, std::vector<bool>{true});
}

// Full contrast: slope 3 from -1, so the lower third is black and the upper
// third saturates.
TEST(GammaRampTest, FullContrastClipsBothEnds) {
    CRefPtr<CGammaRecordingGFX> gfx = new CGammaRecordingGFX;
    BuildGammaRamp(0, 0.5f, 0, gfx, false, false);
    ASSERT_EQ(gfx->vRamps.size(), 1u);
    const D3DGAMMARAMP& ramp = gfx->vRamps[0];
    // Entry 85 is where the line crosses zero: 3 × 85 / 255 - 1 = 0. Entry 170 gives 3 × 170 / 255
    // - 1 = 1, the first full one.
    for (int i = 0; i <= 85; ++i)
        EXPECT_EQ(ramp.red[i], 0) << i;
    for (int i = 170; i < 256; ++i)
        EXPECT_EQ(ramp.red[i], 0xFF00) << i;
    EXPECT_GT(ramp.red[128], 0);
    EXPECT_LT(ramp.red[128], 0xFF00);
    EXPECT_TRUE(gfx->vGammas.empty());
    EXPECT_EQ(gfx->vCalibrations, std::vector<bool>{false});
}

TEST(GammaRampTest, BrightnessContrastAndGammaShapeTheRamp) {
    // Brightness is added to i / 255: 0.5 at index 0 gives 0.5 × 65280 = 32640, at 128 about
    // 1.002, clamped to 1, and -0.5 at 127 falls just below 0.
    const struct {
        float brightness;
        float contrast;
        float gamma;
        int index;
        int entry;
    } CASES[] = {
        // Brightness lifts everything and saturates at the top.
        {0.5f, 0, 0, 0, 32640},
        {0.5f, 0, 0, 128, 0xFF00},
        {-0.5f, 0, 0, 127, 0},
        // Negative contrast flattens towards the middle: slope 1/3 from 1/3.
        {0, -0.5f, 0, 0, 21760},
        {0, -0.5f, 0, 255, 43520},
        // A positive gamma raises the curve (power 1/3.5), a negative one lowers it (power 4/3).
        {0, 0, 0.5f, 255, 0xFF00},
        {0, 0, -0.5f, 255, 0xFF00},
    };
    for (const auto& test : CASES) {
        CRefPtr<CGammaRecordingGFX> gfx = new CGammaRecordingGFX;
        BuildGammaRamp(test.brightness, test.contrast, test.gamma, gfx, true, false);
        ASSERT_EQ(gfx->vRamps.size(), 1u);
        // One step of tolerance absorbs float rounding before the cut to an integer.
        EXPECT_NEAR(gfx->vRamps[0].red[test.index], test.entry, 1)
            << test.brightness << " " << test.contrast << " " << test.gamma << " @" << test.index;
    }
    CRefPtr<CGammaRecordingGFX> raised = new CGammaRecordingGFX;
    CRefPtr<CGammaRecordingGFX> lowered = new CGammaRecordingGFX;
    BuildGammaRamp(0, 0, 0.5f, raised, true, false);
    BuildGammaRamp(0, 0, -0.5f, lowered, true, false);
    // The end points stay put under any power, so the curve is compared at a quarter of the range,
    // where the neutral ramp holds 64 × 256 = 16384.
    EXPECT_GT(raised->vRamps[0].red[64], 64 * 256);
    EXPECT_LT(lowered->vRamps[0].red[64], 64 * 256);
}

TEST(GammaRampTest, WithoutAnEngineNothingHappens) { BuildGammaRamp(0.1f, 0.2f, 0.3f, nullptr, true, true); }

// Before the game systems run, (de)activation changes nothing.
TEST(GammaRampTest, ApplyingBeforeTheSystemsRunChangesNothing) {
    // Running systems are state of the whole process, so the precondition may not hold here.
    if (AreGameSystemsRunning())
        GTEST_SKIP() << "the game systems of this program already run";
    CRefPtr<CGammaRecordingGFX> gfx = new CGammaRecordingGFX;
    // The recorder takes the engine's slot, so a ramp that was sent would show up in vRamps.
    CRegistrySlot slot(SINGLETON_GFX, gfx);
    EXPECT_FALSE(ApplyGamma(true));
    EXPECT_FALSE(ApplyGamma(false));
    EXPECT_TRUE(gfx->vRamps.empty());
}

}  // namespace
