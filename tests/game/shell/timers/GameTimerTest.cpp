/*
 * Drives a game timer through its public calls and checks the three single timers and two segment
 * timers it holds. Clock readings given to Update move the game, absolute and real timers, while
 * the segment timers stay where they are. Speed scales game and absolute time but not real time,
 * and pausing works through separate sets of reasons for the game and the absolute timer. The
 * speed test also sets global variables, which it removes at the end.
 */
#include "game/shell/timers/GameTimer.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/KavioBinding.h"
#include "kavio/IGlobalVars.h"
#include "tests/game/shell/timers/TimerTestSupport.h"

namespace {

TEST(GameTimerTest, InitMakesFiveTimersThroughTheCommonFactory) {
    CRefPtr<CGameTimer> timer = InitedGameTimer();
    IObjectFactory* factory = CommonFactoryWithTimers();
    ISingleTimer* singles[] = {timer->GetGameTimer(), timer->GetAbsTimer(), timer->GetRealTimer()};
    for (ISingleTimer* single : singles)
        EXPECT_EQ(factory->GetObjectTypeID(single), CLASS_ID_SINGLE_TIMER);
    EXPECT_NE(singles[0], singles[1]);
    EXPECT_NE(singles[1], singles[2]);
    EXPECT_EQ(factory->GetObjectTypeID(timer->GetSegmentTimer1()), CLASS_ID_SEGMENT_TIMER);
    EXPECT_EQ(factory->GetObjectTypeID(timer->GetSegmentTimer2()), CLASS_ID_SEGMENT_TIMER);
    EXPECT_NE(timer->GetSegmentTimer1(), timer->GetSegmentTimer2());
    // Times start at 50 rather than 0, and -1 is the reported reason while nothing pauses the game
    // timer.
    EXPECT_EQ(timer->GetGameTime(), 50u);
    EXPECT_EQ(timer->GetSegmentTime1(), 50u);
    EXPECT_EQ(timer->GetPauseReason(), -1);
    EXPECT_EQ(timer->GetSpeed(), 0);

    // Init again starts over with new timers.
    timer->PauseGame(true, 4);
    timer->SetSpeed(3);
    timer->Init();
    EXPECT_NE(timer->GetGameTimer(), singles[0]);
    EXPECT_FALSE(timer->GetGameTimer()->IsPaused());
    EXPECT_FALSE(timer->IsPausedBy(4));
    EXPECT_EQ(timer->GetPauseReason(), -1);
    EXPECT_EQ(timer->GetSpeed(), 0);
}

TEST(GameTimerTest, UpdatesDriveTheSingleTimersButNotTheSegmentTimers) {
    CRefPtr<CGameTimer> timer = InitedGameTimer();
    // The first update only records the clock, so the second adds 1100 - 1000 = 100 ms to the
    // starting 50.
    timer->Update(1000);
    timer->Update(1100);
    EXPECT_EQ(timer->GetGameTime(), 150u);
    EXPECT_EQ(timer->GetAbsTime(), 150u);
    EXPECT_EQ(timer->GetRealTime(), 150u);
    EXPECT_EQ(timer->GetSegmentTime1(), 50u);
    EXPECT_EQ(timer->GetSegmentTime2(), 50u);

    // A fixed frame rate steps all three, scaled where the speed scales.
    timer->SetSpeed(1);
    timer->SetFixedRate(25.0f);
    // At 25 frames a second the step is 40 ms, though the clock moved by 1. Speed 1 doubles it for
    // game and absolute time, 150 + 80 = 230; real time gets 150 + 40 = 190.
    timer->Update(1101);
    EXPECT_EQ(timer->GetGameTime(), 230u);
    EXPECT_EQ(timer->GetAbsTime(), 230u);
    EXPECT_EQ(timer->GetRealTime(), 190u);
}

enum PAUSED_TIMER { GAME, ABS };

// One pause change and what the timer reports afterwards.
struct SPauseStep {
    PAUSED_TIMER which;
    bool pause;
    int reason;
    bool gamePaused;
    bool absPaused;
    // The highest reason the game timer holds, or -1 when it holds none.
    int pauseReason;
};

// Reasons form a set and are not counted, so a reason given twice goes with one release. The two
// timers keep separate sets: releasing 100 on the game timer leaves the absolute timer paused by
// 200.
TEST(GameTimerTest, TimersRunAgainOnlyWhenTheirLastPauseReasonIsReleased) {
    const struct {
        const char* what;
        std::vector<SPauseStep> steps;
    } cases[] = {
        {"two reasons, released in turn",
         {{GAME, true, 3, true, false, 3},
          {GAME, true, 5, true, false, 5},
          {GAME, false, 3, true, false, 5},
          {GAME, false, 5, false, false, -1}}},
        {"a reason held twice is released at once",
         {{GAME, true, 2, true, false, 2},
          {GAME, true, 2, true, false, 2},
          {GAME, false, 2, false, false, -1}}},
        {"releasing a reason not held keeps the others",
         {{GAME, true, 100, true, false, 100}, {GAME, false, 7, true, false, 100}}},
        {"the highest reason is the game timer's whatever the absolute timer holds",
         {{GAME, true, 100, true, false, 100},
          {ABS, true, 1, true, true, 100},
          {ABS, false, 1, true, false, 100},
          {ABS, true, 200, true, true, 100},
          {GAME, false, 100, false, true, -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRefPtr<CGameTimer> timer = InitedGameTimer();
        for (const SPauseStep& step : c.steps) {
            if (step.which == GAME)
                timer->PauseGame(step.pause, step.reason);
            else
                timer->PauseAbs(step.pause, step.reason);
            EXPECT_EQ(timer->GetGameTimer()->IsPaused(), step.gamePaused) << step.reason;
            EXPECT_EQ(timer->GetAbsTimer()->IsPaused(), step.absPaused) << step.reason;
            EXPECT_EQ(timer->GetPauseReason(), step.pauseReason) << step.reason;
            // IsPausedBy answers for the game timer alone, so after PauseAbs it is false even for
            // the reason just given.
            EXPECT_EQ(timer->IsPausedBy(step.reason), step.which == GAME && step.pause) << step.reason;
        }
        EXPECT_FALSE(timer->GetRealTimer()->IsPaused());
    }
}

// A speed s of 0 or more multiplies time by s + 1, and a negative one divides it by 1 - s: 10
// gives 11000 ms per second, -3 gives 1000 / 4 = 250, and -10 gives 1000 / 11, cut to 90. With no
// variables set the limits are 10 and -10.
TEST(GameTimerTest, SpeedIsClampedToTheSettingsAndScalesGameAndAbsoluteTime) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    ASSERT_NE(vars, nullptr);
    const struct {
        const char* maxSpeed;  // null: not set
        // Written as a magnitude: "1" lets the speed go down to -1.
        const char* minSpeed;
        int requested;
        int expected;
        // 0 skips the check: at speed 0x7fffffff a second of scaled time no longer fits in 32
        // bits.
        Milliseconds gameTimePerSecond;
    } cases[] = {
        {nullptr, nullptr, 0, 0, 1000},
        {nullptr, nullptr, 20, 10, 11000},
        {nullptr, nullptr, -3, -3, 250},
        {nullptr, nullptr, -20, -10, 90},
        {"2", "1", 5, 2, 3000},
        {"2", "1", -5, -1, 500},
        {"0", "0", 4, 0, 1000},
        {"0x7fffffff", nullptr, 0x7fffffff, 0x7fffffff, 0},
        {nullptr, "-2147483648", 1, 10, 11000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.requested << " within " << (c.minSpeed ? c.minSpeed : "unset")
                                        << ", " << (c.maxSpeed ? c.maxSpeed : "unset"));
        // The variables outlive a case, so an unset limit must be removed or the previous case's
        // value would still apply.
        c.maxSpeed ? vars->SetVar("maxspeed", c.maxSpeed) : vars->RemoveVar("maxspeed");
        c.minSpeed ? vars->SetVar("minspeed", c.minSpeed) : vars->RemoveVar("minspeed");
        CRefPtr<CGameTimer> timer = InitedGameTimer();
        EXPECT_EQ(timer->SetSpeed(c.requested), c.expected);
        EXPECT_EQ(timer->GetSpeed(), c.expected);
        timer->Update(1000);
        timer->Update(2000);
        if (c.gameTimePerSecond != 0) {
            EXPECT_EQ(timer->GetGameTime() - 50, c.gameTimePerSecond);
            EXPECT_EQ(timer->GetAbsTime() - 50, c.gameTimePerSecond);
        }
        EXPECT_EQ(timer->GetRealTime() - 50, 1000u);
    }
    vars->RemoveVar("maxspeed");
    vars->RemoveVar("minspeed");
}

}  // namespace
