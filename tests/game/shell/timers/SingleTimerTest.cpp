/*
 * Checks how a single timer turns clock readings into its own time. Update adds the clock's
 * advance since the previous reading, or a fixed step when a frame rate is set, multiplied by the
 * scale. Fractions carry over between updates, and a paused timer keeps recording the clock
 * without adding time. The tables give the value expected after each update, starting from 50.
 */
#include "game/shell/timers/SingleTimer.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

enum PAUSE_CHANGE { KEEP, PAUSE, RESUME };

// One update: the pause state changes first, then the clock is given.
struct SStep {
    Milliseconds clock;
    Milliseconds expected;
    // Steps that leave this out keep the pause state of the step before.
    PAUSE_CHANGE pause = KEEP;
};

// With scale 1.5 the exact values are 50, 51.5, 53, 54.5 and 56, of which the whole part is read.
// The clock difference is unsigned, so going from 0xFFFFFFF0 to 0x10 counts as 32 ms. In fixed
// mode the very first update already steps, giving 50 + 40 = 90.
TEST(SingleTimerTest, UpdatesAddScaledClockTimeOrTheFixedStep) {
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        float scale;
        float fps;  // 0: real clock time
        std::vector<SStep> steps;
    } cases[] = {
        {"the first update only records the clock", 1.0f, 0.0f, {{1000, 50}, {1010, 60}, {1011, 61}}},
        {"scale 1.5 carries the half", 1.5f, 0.0f, {{100, 50}, {101, 51}, {102, 53}, {103, 54}, {104, 56}}},
        {"scale 0.25 needs four updates per millisecond",
         0.25f,
         0.0f,
         {{10, 50}, {11, 50}, {12, 50}, {13, 50}, {14, 51}, {22, 53}}},
        {"time passed while paused is lost",
         1.0f,
         0.0f,
         {{100, 50}, {200, 150}, {300, 150, PAUSE}, {400, 150}, {450, 200, RESUME}}},
        {"a paused first update still records the clock", 1.0f, 0.0f, {{100, 50, PAUSE}, {170, 120, RESUME}}},
        {"the clock wraps", 1.0f, 0.0f, {{0xFFFFFFF0u, 50}, {0x10, 82}}},
        {"25 frames a second step 40 ms whatever the clock",
         1.0f,
         25.0f,
         {{1000, 90}, {1001, 130}, {9000, 170}}},
        {"the fixed step is scaled", 1.5f, 25.0f, {{1000, 110}, {1001, 170}}},
        {"30 frames a second step 33 ms", 1.0f, 30.0f, {{5, 83}, {6, 116}}},
        {"no step while paused", 1.0f, 25.0f, {{5, 90}, {6, 90, PAUSE}, {7, 130, RESUME}}},
        {"1000 frames a second turns the mode off", 1.0f, 1000.0f, {{5, 50}, {6, 51}}},
        {"a rate too low for any step keeps the longest step", 1.0f, 1e-9f, {{5, 50 + 0x7FFFFFFFu}}},
        {"a scale that is no number adds nothing", notANumber, 0.0f, {{5, 50}, {500, 50}}},
        {"an endless scale adds nothing", std::numeric_limits<float>::infinity(), 0.0f, {{5, 50}, {500, 50}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRefPtr<CSingleTimer> timer = new CSingleTimer;
        EXPECT_EQ(timer->GetValue(), 50u);
        timer->SetScale(c.scale);
        timer->SetFixedRate(c.fps);
        for (const SStep& step : c.steps) {
            // The pause has to change before the update, since it decides whether this update adds
            // time: resuming at 450 after a paused update at 400 adds just 50.
            if (step.pause != KEEP)
                timer->SetPause(step.pause == PAUSE);
            timer->Update(step.clock);
            EXPECT_EQ(timer->GetValue(), step.expected) << "at clock " << step.clock;
        }
    }
}

TEST(SingleTimerTest, FixedRateIsKeptAsGivenAndZeroTurnsTheModeOff) {
    CRefPtr<CSingleTimer> timer = new CSingleTimer;
    timer->SetFixedRate(25.0f);
    timer->Update(100);
    EXPECT_EQ(timer->GetValue(), 90u);
    EXPECT_EQ(timer->GetFixedRate(), 25.0f);
    timer->SetFixedRate(0.0f);
    // The clock was recorded at 100 even in fixed mode, so going back to clock time adds 105 - 100
    // = 5.
    timer->Update(105);
    EXPECT_EQ(timer->GetValue(), 95u);
    timer->SetFixedRate(2000.0f);
    EXPECT_EQ(timer->GetFixedRate(), 2000.0f);
}

TEST(SingleTimerTest, InitStartsOverAt50AndForgetsTheClock) {
    CRefPtr<CSingleTimer> timer = new CSingleTimer;
    timer->SetScale(1.5f);
    timer->Update(100);
    timer->Update(101);
    timer->SetValue(7000);
    timer->Init();
    EXPECT_EQ(timer->GetValue(), 50u);
    timer->Update(500);
    EXPECT_EQ(timer->GetValue(), 50u);
    // The scale and the carried half stay.
    timer->Update(501);
    // One millisecond at scale 1.5 plus the half left from before Init makes 2; without the
    // carried half this would read 51.
    EXPECT_EQ(timer->GetValue(), 52u);
}

}  // namespace
