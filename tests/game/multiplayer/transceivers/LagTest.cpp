/*
 * Plays lock-step games of two or three players in frames of simulated real time and checks what
 * happens when a player falls silent, is heard again or is dropped. Most tests bring a CLagGame to
 * the segment where it waits for the others' blocks, then pass frames or hand it records and
 * compare the messages posted. Take empties the message list, so each check sees only what came
 * since the previous Take, and the order of these calls matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "game/multiplayer/commands/DropPlayerCommand.h"
#include "tests/game/multiplayer/transceivers/LagTestSupport.h"

namespace {

using Messages = std::vector<CMessage>;
// A notice and the real time it came at, counted from a moment of the test.
using TimedNotices = std::vector<std::pair<uint32_t, CMessage>>;

// Milliseconds of real time. A change shows only at a frame, so upper bounds below allow one FRAME
// more.
constexpr int FRAME = 100;

// The game waits at segment 14 for the blocks of the other players.
void RunToTheFirstWait(CLagGame& game) {
    // Asks for one segment more than can be played, so that stopping at 14 shows the wait. The
    // function returns void because ASSERT_EQ requires it.
    game.Start();
    game.RunSegments(15);
    ASSERT_EQ(game.Segments(), 14);
}

// `talking`, unless -1, sends an alive record every frame.
TimedNotices RunFrames(CLagGame& game, int count, uint32_t from, int talking = -1) {
    TimedNotices notices;
    for (int i = 0; i < count; ++i) {
        // Queued ahead of the frame, so that this frame already handles it.
        if (talking != -1)
            game.pManager->Queue(CRecord::KIND_ALIVE, nullptr, talking, 0);
        game.Frame(FRAME);
        // Taken after every frame to give a notice the time of its own frame. The unsigned
        // difference stays right even if the clock wraps between the two times.
        for (const CMessage& notice : game.Take({MULTIPLAYER_NOTICE}))
            notices.emplace_back(game.RealTime() - from, notice);
    }
    return notices;
}

TEST(LagTest, ASilentPlayerLagsThreeSecondsAfterHisLastPacketCountsDownToZeroAndAPacketEndsIt) {
    CLagGame game(PlayersOf(2, 0), {.dropByLag = 4});
    RunToTheFirstWait(game);
    game.Receive(CRecord::KIND_ALIVE, 1);
    const uint32_t heard = game.RealTime();
    // Drops what was posted so far, so that notices[0] is the first one of the lag.
    game.Take({MULTIPLAYER_NOTICE});

    // 120 frames are 12 seconds: a first notice by 4100 ms and six more at most 1100 ms apart come
    // by 10700 ms, hence at least seven.
    const TimedNotices notices = RunFrames(game, 120, heard);
    ASSERT_GE(notices.size(), 7u);
    // The check runs once a second at most.
    EXPECT_GT(notices[0].first, 3000u);
    EXPECT_LE(notices[0].first, 4000u + FRAME);
    for (size_t k = 0; k < notices.size(); ++k) {
        SCOPED_TRACE(k);
        // From dropByLag = 4 the seconds run 4, 3, 2, 1, 0 and then stay at 0, while the notices
        // go on.
        EXPECT_EQ(notices[k].second, Notice(2, 1, std::max(0, 4 - static_cast<int>(k))));
        if (k > 0) {
            EXPECT_GE(notices[k].first - notices[k - 1].first, 1000u);
            EXPECT_LE(notices[k].first - notices[k - 1].first, 1000u + FRAME);
        }
    }

    // The end of a block does two things here: it ends the lag, and it gives the game what it
    // waited for, so segment 15 is played.
    game.Receive(CRecord::KIND_BLOCK_END, 1);
    EXPECT_EQ(game.Take({MULTIPLAYER_NOTICE}), Messages{Notice(3, 1, 0)});
    EXPECT_EQ(game.Segments(), 15);
}

TEST(LagTest, APlayerNeverHeardIsNotConnectedAndLagsAfterThreeSecondsAndMeanwhileNobodyElseIsBlamed) {
    // Until player 2 is heard, or dropped, player 1's silence does not count;
    // player 2's own counts down from the start, so that he can be dropped.
    const struct {
        // The lag's end carries the seconds of the last countdown notice: after 30, 29, 28, 27 it
        // is 27. A dropped player gets only the notice of his drop, with no end of lag.
        const char* how;
        std::function<void(CLagGame&)> end;
        Messages posted;
    } ends[] = {
        {"heard",
         [](CLagGame& game) { game.Receive(CRecord::KIND_ALIVE, 2); },
         {Notice(5, 2), Notice(3, 2, 27)}},
        {"dropped", [](CLagGame& game) { game.pTransceiver->DropPlayerByName(L"P2"); }, {Notice(0, 2)}},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(e.how);
        CLagGame game(PlayersOf(3, 0));
        game.Start();
        // Player 1 is heard once at the start, player 2 never.
        game.Receive(CRecord::KIND_ALIVE, 1);
        game.RunSegments(15);
        ASSERT_EQ(game.Segments(), 14);

        const TimedNotices waiting = RunFrames(game, 60, 0);
        ASSERT_EQ(waiting.size(), 5u);
        EXPECT_EQ(waiting[0].second, Notice(4, 2));
        EXPECT_GE(waiting[0].first, 3000u);
        EXPECT_LE(waiting[0].first, 4000u + FRAME);
        for (size_t k = 1; k < waiting.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(waiting[k].second, Notice(2, 2, 30 - static_cast<int>(k - 1)));
        }
        // The not-connected notice and the first countdown notice come in the same frame.
        EXPECT_EQ(waiting[1].first, waiting[0].first);
        EXPECT_EQ(game.pTransceiver->GetLockStep().players.notConnectedCount, 1);

        e.end(game);
        EXPECT_EQ(game.Take({MULTIPLAYER_NOTICE}), e.posted);
        EXPECT_EQ(game.pTransceiver->GetLockStep().players.notConnectedCount, 0);
        // 1100 ms leave room for one notice. Player 1 has been silent far longer than three
        // seconds, yet his countdown starts at the full 30, so the wait for player 2 was not
        // charged to him.
        const TimedNotices after = RunFrames(game, 11, 0);
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0].second, Notice(2, 1, 30));
    }
}

TEST(LagTest, AWrapOfTheRealTimeNeitherBlamesAPlayerHeardAllAlongNorHearsASilentOne) {
    constexpr int FRAMES = 100;
    const struct {
        const char* what;
        int talkingFrames;  // player 1 sends an alive record in each of the first ones
        Messages notices;   // the first ones, if any
    } cases[] = {
        {"heard all along", FRAMES, {}},
        {"silent from shortly before the wrap", 45, {Notice(2, 1, 30)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CLagGame game(PlayersOf(2, 0));
        // Set before Start, so that the game's times begin 6000 ms short of the wrap; the 10000 ms
        // of frames then carry the clock across it.
        game.SetRealTime(0xFFFFFFFFu - 6000u);
        // Heard before the first lag check, which comes at once.
        game.Start();
        game.Receive(CRecord::KIND_ALIVE, 1);
        game.RunSegments(15);
        // Lag checks on both sides of the wrap.
        TimedNotices notices = RunFrames(game, c.talkingFrames, 0, 1);
        const TimedNotices silent = RunFrames(game, FRAMES - c.talkingFrames, 0);
        notices.insert(notices.end(), silent.begin(), silent.end());
        ASSERT_LT(game.RealTime(), 5000u);
        Messages first;
        // Looks at one notice even when none is expected, so a wrongly blamed player shows up. For
        // the silent player only the first is compared, as the countdown goes on.
        for (size_t i = 0; i < std::min(notices.size(), std::max<size_t>(c.notices.size(), 1)); ++i)
            first.push_back(notices[i].second);
        EXPECT_EQ(first, c.notices);
    }
}

TEST(LagTest, WhileWaitingWeSendOneAliveRecordAfterFifteenHundredMsUnlessAPlayerPausedTheGame) {
    const struct {
        int pauseReason;  // -1: none
        int alive;
    } cases[] = {{-1, 1}, {1, 0}, {2, 0}, {3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pauseReason);
        CLagGame game(PlayersOf(2, 0));
        RunToTheFirstWait(game);
        if (c.pauseReason >= 0)
            game.pTimer->PauseGame(true, c.pauseReason);
        // A reference, which follows our own entry as it changes, beside a copy of its value at
        // the start.
        const uint32_t& ours = game.pTransceiver->GetLockStep().players.lastHeard[0];
        const uint32_t sent = ours;
        uint32_t firstAlive = 0;
        // Measured from the copy, as our entry moves when we send. The first record comes by 1600
        // ms and a second needs another 1600 ms, so it falls after the loop has ended.
        while (game.RealTime() - sent <= 3000u) {
            game.Frame(FRAME);
            if (game.pManager->nAliveSent == 1 && firstAlive == 0)
                firstAlive = game.RealTime() - sent;
        }
        EXPECT_EQ(game.pManager->nAliveSent, c.alive);
        if (c.alive == 1) {
            EXPECT_GT(firstAlive, 1500u);
            EXPECT_LE(firstAlive, 1500u + FRAME);
            EXPECT_EQ(ours, sent + firstAlive);
        }
    }
}

// Searches the whole ring, so a second command for the same drop would be counted in whichever
// slot it was put.
size_t DropCommandsQueued(const CMultiPlayerTransceiver& transceiver) {
    size_t count = 0;
    for (const auto& slot : transceiver.GetLockStep().ring) {
        for (const auto& list : slot) {
            count +=
                static_cast<size_t>(std::ranges::count_if(list, [](const CRefPtr<IAILogicCommand>& command) {
                    return dynamic_cast<const CDropPlayerCommand*>(command.Get()) != nullptr;
                }));
        }
    }
    return count;
}

TEST(LagTest, ADroppedPlayerLeavesTheMasksReleasesTheWaitIsRemovedOnceAndHisTimeOutEndsUntold) {
    const struct {
        const char* how;
        std::function<void(CLagGame&)> drop;
    } drops[] = {
        {"he left", [](CLagGame& game) { game.pManager->Queue(CRecord::KIND_PLAYER_LEFT, nullptr, 1, 0); }},
        {"by name", [](CLagGame& game) { game.pTransceiver->DropPlayerByName(L"P1"); }},
    };
    // Player 1 is the one dropped. His own running time-out ends with him, while that of player 2
    // posts no end.
    const struct {
        int running;  // whose time-out runs
        Messages posted;
    } timeOuts[] = {
        {1, {Notice(0, 1), {TIME_OUT_ENDED, 1}}},
        {2, {Notice(0, 1)}},
    };
    for (const auto& d : drops) {
        for (const auto& t : timeOuts) {
            SCOPED_TRACE(testing::Message() << d.how << ", time-out of " << t.running);
            CLagGame game(PlayersOf(3, 0));
            // With player 2 echoing, the drop of player 1 alone is enough to release the wait.
            game.pManager->vEchoing = {2};
            RunToTheFirstWait(game);
            game.Receive(CRecord::KIND_TIME_OUT, t.running, 1);
            ASSERT_EQ(game.Take({TIME_OUT_STARTED}), (Messages{{TIME_OUT_STARTED, t.running}}));

            d.drop(game);
            // Handles the queued leave record and lets the released game go on, without real time
            // passing that could add lag notices.
            game.Frame(0);
            const SLockStepPlayers& players = game.pTransceiver->GetLockStep().players;
            // Bits 0 and 2 remain: ourselves and player 2.
            EXPECT_EQ(players.playerMask, 0b101);
            EXPECT_EQ(players.lastHeard[1], NEVER_HEARD);
            EXPECT_EQ(game.Segments(), 15);
            EXPECT_EQ(DropCommandsQueued(*game.pTransceiver), 1u);
            EXPECT_EQ(game.Take({MULTIPLAYER_NOTICE, TIME_OUT_STARTED, TIME_OUT_ENDED}), t.posted);
            // The time-out ended here without a time-out record being sent to the others.
            EXPECT_TRUE(game.pManager->vTimeOutsSent.empty());
        }
    }
}

}  // namespace
