/*
 * Drives a client's game with a hand-moved clock and a network driver whose lag is set by the
 * test, and checks when it queues lag records. The game never gets the host's start record, so the
 * check must work before the start too.
 */
#include <gtest/gtest.h>

#include "tests/game/multiplayer/playing/PlayingTestSupport.h"
#include "tests/game/shell/timers/TimerTestSupport.h"
#include "tests/support/InProcessNetDriver.h"
#include "tests/support/RegistrySlot.h"

namespace NPlayingTest {
namespace {

TEST(DelayCheckTest, ReportsALaggingPeerOnceWhenHisLagBeginsAndOnceWhenItEnds) {
    AddGameClasses();
    CRefPtr<CGameTimer> timer = InitedGameTimer();
    CRegistrySlot timerSlot(SINGLETON_GAME_TIMER, timer);
    Milliseconds clock = 5000;
    timer->Update(clock);
    const Milliseconds start = timer->GetRealTime();

    CRefPtr<CInProcessNetDriver> driver = new CInProcessNetDriver;
    CRefPtr<CGamePlaying> game = new CGamePlaying;
    game->Init(driver, nullptr, ThreePlayers(), false, OWN_LOGIC_ID, {0, 0, 1});

    struct SStep {
        Milliseconds realTime;  // since the start
        float lag;              // seconds, of the other client
        const char* records;
    };
    // The steps at 2500 and 4500 come too soon after the last check, so their lag goes unseen. A
    // lag of 3.0 counts as lagging and 2.9 does not; 3.5 while already lagging adds no record.
    const SStep steps[] = {
        {0, 5.0f, ""},  // nobody is asked before a second has passed
        {1001, 0.5f, ""}, {2002, 3.0f, "4:2:1"}, {2500, 0.0f, ""},
        {3003, 3.5f, ""}, {4004, 2.9f, "4:2:0"}, {4500, 9.0f, ""},
        {5005, 0.1f, ""}, {6006, 4.0f, "4:2:1"}, {7007, 1.0f, "4:2:0"},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.realTime);
        // Moves the clock by just the time the timer still lacks to the step.
        clock += start + step.realTime - timer->GetRealTime();
        timer->Update(clock);
        ASSERT_EQ(timer->GetRealTime(), start + step.realTime);
        driver->SetPeerLag(OTHER_PEER, step.lag);
        game->Segment();
        EXPECT_EQ(TakeRecords(game), step.records);
    }
}

}  // namespace
}  // namespace NPlayingTest
