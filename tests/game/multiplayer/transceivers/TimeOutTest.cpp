/*
 * Checks how time-outs start, run down and end when other players or the local one ask for them. A
 * request is queued or made, a frame handles it, and Take returns the messages posted. Lengths and
 * gaps are set in seconds while frames pass milliseconds, and a limit counts as over 1 ms after it
 * is reached.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/multiplayer/transceivers/LagTestSupport.h"

namespace {

using Messages = std::vector<CMessage>;

const std::vector<int> TIME_OUT_MESSAGES = {TIME_OUT_STARTED, TIME_OUT_ENDED, TIME_OUT_SECONDS_LEFT};

TEST(TimeOutTest, OfTwoPlayersStartingATimeOutAtOnceTheLowerNumbersRunsAndEndsByItself) {
    // Player 2's request after player 1's changes nothing, while player 1's after player 2's takes
    // the time-out over. Either way it ends as player 1's.
    const struct {
        std::vector<int> order;
        Messages started;
    } cases[] = {
        {{1, 2}, {{TIME_OUT_STARTED, 1}}},
        {{2, 1}, {{TIME_OUT_STARTED, 2}, {TIME_OUT_STARTED, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order.front());
        CLagGame game(PlayersOf(3, 0), {.timeOut = 2});
        game.Start();
        for (int player : c.order)
            game.pManager->Queue(CRecord::KIND_TIME_OUT, nullptr, player, 1);
        game.Frame(0);
        EXPECT_EQ(game.Take({TIME_OUT_STARTED}), c.started);

        // At 2000 ms no seconds are left but the time-out still runs; 2001 ms end it.
        game.Frame(2000);
        EXPECT_EQ(game.Take(TIME_OUT_MESSAGES), (Messages{{TIME_OUT_SECONDS_LEFT, 0}}));
        game.Frame(1);
        EXPECT_EQ(game.Take(TIME_OUT_MESSAGES), (Messages{{TIME_OUT_ENDED, 1}}));
        // No second end follows for player 2's request, and nothing is sent for time-outs that
        // others started.
        game.Frame(1000);
        EXPECT_TRUE(game.Take(TIME_OUT_MESSAGES).empty());
        EXPECT_TRUE(game.pManager->vTimeOutsSent.empty());
    }
}

TEST(TimeOutTest, TheLocalPlayerStartsAgainOnlyAfterTheGapAndTheVariablesSayWhatHeMayDo) {
    constexpr int NO_ASKING = -1;
    const struct {
        const char* what;
        Milliseconds wait;
        int ask;  // then SetTimeOut with it, unless NO_ASKING
        Messages posted;
        const char* mayStart;
        const char* mayEnd;
        // Grows from step to step, unlike the posted messages. A time-out that runs out adds
        // nothing; ending it early adds false.
        std::vector<bool> sent;
    } steps[] = {
        {"started", 0, NO_ASKING, {}, "1", "0", {}},
        {"asked", 0, 1, {{TIME_OUT_STARTED, 0}, {TIME_OUT_SECONDS_LEFT, 3}}, "1", "1", {true}},
        {"a second on", 1000, NO_ASKING, {{TIME_OUT_SECONDS_LEFT, 2}}, "1", "1", {true}},
        {"at its end", 2000, NO_ASKING, {{TIME_OUT_SECONDS_LEFT, 0}}, "1", "1", {true}},
        {"past its end", 1, NO_ASKING, {{TIME_OUT_ENDED, 0}}, "0", "0", {true}},
        {"asked at the end of the gap", 5000, 1, {}, "0", "0", {true}},
        {"past the gap", 1, NO_ASKING, {}, "1", "0", {true}},
        {"asked again", 0, 1, {{TIME_OUT_STARTED, 0}, {TIME_OUT_SECONDS_LEFT, 3}}, "1", "1", {true, true}},
        {"ended by us",
         0,
         0,
         {{TIME_OUT_SECONDS_LEFT, 3}, {TIME_OUT_ENDED, 0}},
         "0",
         "0",
         {true, true, false}},
    };
    CLagGame game(PlayersOf(2, 0), {.timeOut = 3, .betweenTimeOuts = 5});
    // Far from the clock's start, which counts as the end of an earlier time-out.
    game.SetRealTime(100000);
    game.Start();
    // The steps share one game and build on each other: asked at 0 ms, over at 3001, asked in vain
    // at 8001, free to start again at 8002.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        game.Frame(step.wait);
        if (step.ask != NO_ASKING) {
            game.pTransceiver->SetTimeOut(step.ask != 0);
            // Handles the request with no time passing, before its messages are read.
            game.Frame(0);
        }
        EXPECT_EQ(game.Take(TIME_OUT_MESSAGES), step.posted);
        EXPECT_EQ(VarText("temp.LocalPlayer.TimeOutEnable"), step.mayStart);
        EXPECT_EQ(VarText("temp.LocalPlayer.UntimeOutEnable"), step.mayEnd);
        EXPECT_EQ(game.pManager->vTimeOutsSent, step.sent);
    }
}

}  // namespace
