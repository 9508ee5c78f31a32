/*
 * Checks that _controlfp changes the rounding and the exception masks of the processor itself, by
 * reading them back through fenv and by calculating under them. These settings belong to the
 * thread, so each test holds a CFloatEnvironment, which restores them however the test ends.
 */
#include <gtest/gtest.h>

#include <fenv.h>

#include <cmath>

#include "platform/crt/Float.h"

namespace {

// Puts the thread's rounding and exception masks back as they were.
class CFloatEnvironment {
public:
    CFloatEnvironment() { fegetenv(&oSaved); }
    ~CFloatEnvironment() { fesetenv(&oSaved); }

private:
    fenv_t oSaved;
};

TEST(FloatControlTest, RoundingReachesTheProcessor) {
    const struct {
        unsigned control;
        int rounding;
        float third;  // 1/3 rounded that way
    } cases[] = {
        {NCrt::RC_NEAR, FE_TONEAREST, 0x1.555556p-2f},
        {NCrt::RC_DOWN, FE_DOWNWARD, 0x1.555554p-2f},
        {NCrt::RC_UP, FE_UPWARD, 0x1.555556p-2f},
        {NCrt::RC_CHOP, FE_TOWARDZERO, 0x1.555554p-2f},
    };
    CFloatEnvironment restore;
    for (const auto& c : cases) {
        const unsigned result = _controlfp(c.control, NCrt::MCW_RC);
        EXPECT_EQ(result & NCrt::MCW_RC, c.control);
        EXPECT_EQ(fegetround(), c.rounding);
        // Volatile operands force the division to happen at run time, under the rounding just set.
        // 1/3 lies between 0x1.555554p-2 and 0x1.555556p-2 and nearer to the upper one, so nearest
        // and up agree.
        volatile float one = 1.0f, three = 3.0f;
        EXPECT_EQ(one / three, c.third) << c.control;
    }
}

TEST(FloatControlTest, DatabaseWordRoundsToNearestWithEveryExceptionMasked) {
    CFloatEnvironment restore;
    fesetround(FE_UPWARD);
    // Start from upward rounding and live traps, so that the call has to change both.
    feenableexcept(FE_DIVBYZERO | FE_INVALID);
    const unsigned result = _controlfp(0xA001F, 0xFFFFF);
    EXPECT_EQ(result, NCrt::MCW_EM | NCrt::RC_NEAR);
    EXPECT_EQ(fegetround(), FE_TONEAREST);
    EXPECT_EQ(fegetexcept(), 0);
    volatile float zero = 0.0f;
    EXPECT_TRUE(std::isinf(1.0f / zero));  // masked: no trap
}

TEST(FloatControlTest, BitsOutsideTheMaskStay) {
    CFloatEnvironment restore;
    _controlfp(NCrt::MCW_EM | NCrt::RC_UP, NCrt::MCW_EM | NCrt::MCW_RC);
    // A cleared mask bit turns its trap on. Only the divide bit is selected, so the other
    // exceptions stay masked and rounding stays upward.
    const unsigned result = _controlfp(0, NCrt::EM_ZERODIVIDE);
    EXPECT_EQ(result, (NCrt::MCW_EM & ~NCrt::EM_ZERODIVIDE) | NCrt::RC_UP);
    EXPECT_EQ(fegetexcept(), FE_DIVBYZERO);
}

}  // namespace
