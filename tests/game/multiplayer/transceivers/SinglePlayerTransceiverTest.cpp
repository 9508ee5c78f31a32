/*
 * Drives a single-player transceiver through the frames of a test game and checks which orders
 * reach the AI logic, what the history records and how many segments run. A segment is 50 ms of
 * game time. An order goes straight to the AI logic and into the history under the current segment
 * counter; a frame turns the elapsed game time into segments and, in a replay, plays the commands
 * kept for a segment before its step. Results are read from a log that TakeLog empties, so a test
 * that wants just the newest lines has to take the older ones first.
 */
#include "game/multiplayer/transceivers/SinglePlayerTransceiver.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/game/multiplayer/TransceiverTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingFolder.h"

namespace {

using Log = std::vector<std::string>;

// The segments under which the history holds commands, each with its count.
std::map<int, size_t> RecordedSegments(const CCommandsHistory& history) {
    std::map<int, size_t> segments;
    // A segment without commands gets no entry, so a test can compare the whole recording: orders
    // at 0 and 2 alone give {{0, 1}, {2, 2}}.
    for (const auto& [segment, commands] : history.GetRecorded())
        segments[segment] = commands.size();
    return segments;
}

SUnitOrder Order(int command) {
    SUnitOrder order;
    order.Command = command;
    return order;
}

TEST(SinglePlayerTransceiverTest, OrdersReachTheAILogicAtOnceAsThePlayersAndAreRecordedUnderTheNextSegment) {
    CSinglePlayerGame game;
    IRefCount* tank = game.pLogic->AddObject();
    IRefCount* gun = game.pLogic->AddObject();
    // The gun was added second but stands first, so the identifiers 101 and 100 below show that
    // they follow the object and not its place in the array.
    SGroupUnit units[] = {{gun, 0}, {tank, 0}};
    const GroupID group = game.pTransceiver->RegisterGroup(units, 2);
    EXPECT_EQ(group, 1);
    // The caller's units now carry their identifiers.
    EXPECT_EQ(units[0].id, 101);
    EXPECT_EQ(units[1].id, 100);

    SUnitOrder attack = Order(7);
    attack.Target = tank;
    game.pTransceiver->GroupCommand(&attack, group, true);
    // The caller's order keeps its from-AI flag.
    EXPECT_TRUE(attack.FromAIFlag);
    // Groups are numbered by one counter: RegisterGroup took 1, so this order gets 2.
    EXPECT_EQ(game.pTransceiver->UnitCommand(&attack), 2);
    game.pTransceiver->ShowAreas(group, 3, true);
    game.pTransceiver->UnregisterGroup(group);
    // The order arrives with fromAI 0 although the caller's own flag stays true, and its target is
    // logged by identifier, 100 for the tank.
    EXPECT_EQ(game.TakeLog(),
              (Log{"RegisterGroup 1: 101 100", "GroupCommand 7 1 queue 1 fromAI 0 target 100",
                   "UnitCommand 7 2 player 0 fromAI 0", "ShowAreas 1 3 1", "UnregisterGroup 1"}));
    EXPECT_EQ(RecordedSegments(*game.pHistory), (std::map<int, size_t>{{0, 5}}));

    // The segment runs; orders given after it belong to the next one.
    game.Frame(50);
    EXPECT_EQ(game.TakeLog(), Log{"Segment"});
    game.pTransceiver->UnregisterGroup(group);
    EXPECT_EQ(RecordedSegments(*game.pHistory), (std::map<int, size_t>{{0, 5}, {1, 1}}));
}

TEST(SinglePlayerTransceiverTest, AFrameRunsEveryWholeSegmentOfTheGameTimeThatPassed) {
    CSinglePlayerGame game;
    const struct {
        Milliseconds frame;
        int segments;
    } FRAMES[] = {{49, 0}, {1, 1}, {30, 0}, {20, 1}, {175, 3}, {25, 1}, {0, 0}, {500, 10}};
    // Time left over carries into the next frame: 49 + 1 completes the first segment, 30 + 20 the
    // second, and 175 gives three with 25 ms over, which the next 25 ms complete. The total ends
    // at 16, which is 800 ms / 50.
    int expected = 0;
    for (const auto& frame : FRAMES) {
        game.Frame(frame.frame);
        expected += frame.segments;
        EXPECT_EQ(game.TakeLog(), Log(static_cast<size_t>(frame.segments), "Segment")) << frame.frame;
        EXPECT_EQ(game.pTransceiver->GetSegment(), expected) << frame.frame;
    }
}

TEST(SinglePlayerTransceiverTest, AFrameCatchesUpAtMostTheBoundAndLeavesTheRestToTheNextFrames) {
    constexpr int BOUND = MAX_SEGMENTS_PER_FRAME;
    const struct {
        const char* what;
        int backlog;                // whole segments of game time that passed
        std::vector<int> segments;  // run by that frame and those after it
    } cases[] = {
        {"one segment", 1, {1, 0}},
        {"as many as the bound", BOUND, {BOUND, 0}},
        {"one more than the bound", BOUND + 1, {BOUND, 1, 0}},
        {"two and a half bounds", BOUND * 5 / 2, {BOUND, BOUND, BOUND / 2, 0}},
        {"a hundred bounds", BOUND * 100, std::vector<int>(100, BOUND)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSinglePlayerGame game;
        const SUnitOrder order = Order(4);
        // The added 25 ms are half a segment, to show that a remainder adds no run to the backlog.
        game.Frame(static_cast<Milliseconds>(c.backlog) * 50 + 25);
        int run = 0;
        for (size_t frame = 0; frame < c.segments.size(); ++frame) {
            // The first round checks the frame that took the whole backlog. Later frames pass no
            // time, so whatever they run was left over from it.
            if (frame > 0)
                game.Frame(0);
            run += c.segments[frame];
            EXPECT_EQ(game.TakeLog().size(), static_cast<size_t>(c.segments[frame])) << frame;
            EXPECT_EQ(game.pTransceiver->GetSegment(), run) << frame;
            // An order between frames belongs to the segment that runs next.
            game.pTransceiver->UnitCommand(&order);
            // Drops the line of the order just given, because the next round counts log lines as
            // segments.
            game.TakeLog();
            // The map is sorted by segment, so its last key is where the newest order went.
            EXPECT_EQ(RecordedSegments(*game.pHistory).rbegin()->first, run) << frame;
        }
        // Checks the table itself: the listed runs must add up to the backlog, as BOUND + BOUND +
        // BOUND / 2 does for BOUND * 5 / 2.
        EXPECT_EQ(run, c.backlog);
    }
}

TEST(SinglePlayerTransceiverTest, AStallRunsEachSegmentWithItsOwnCommandsBeforeItsStep) {
    const CTempFolder folder;
    // The relative name stall.xml below then falls into the temporary folder.
    const CWorkingFolder here(folder.Path());
    CSinglePlayerGame game;
    const SUnitOrder order = Order(4);
    game.pTransceiver->UnitCommand(&order);  // segment 0, group 1
    game.Frame(50);
    game.Frame(50);
    game.pTransceiver->UnitCommand(&order);  // segment 2, group 2
    game.pTransceiver->UnitCommand(&order);  // segment 2, group 3
    game.TakeLog();
    ASSERT_EQ(RecordedSegments(*game.pHistory), (std::map<int, size_t>{{0, 1}, {2, 2}}));

    // The history saved and loaded as a replay plays them back at their
    // segments while a new mission runs.
    game.pHistory->Save("stall.xml");
    CSinglePlayerGame replay;
    ASSERT_TRUE(replay.pHistory->Load("stall.xml"));
    // Clear leaves the loaded commands ready for playback, as the log below shows, and
    // PrepareMission then reports that a replay is playing.
    replay.pHistory->Clear();
    EXPECT_TRUE(replay.pTransceiver->PrepareMission());
    // One frame of 200 ms runs four segments. The first order comes ahead of the step of segment
    // 0, the other two after two steps and ahead of that of segment 2. Played back, they carry
    // fromAI 1, where orders given live show 0.
    replay.Frame(200);
    EXPECT_EQ(replay.TakeLog(), (Log{"UnitCommand 4 1 player 0 fromAI 1", "Segment", "Segment",
                                     "UnitCommand 4 2 player 0 fromAI 1", "UnitCommand 4 3 player 0 fromAI 1",
                                     "Segment", "Segment"}));
}

TEST(SinglePlayerTransceiverTest, ASuspendedAILogicLetsSegmentsPassUncounted) {
    CSinglePlayerGame game;
    game.Frame(100);
    EXPECT_EQ(game.pTransceiver->GetSegment(), 2);
    game.pLogic->bSuspended = true;
    // 150 ms would be three more segments, but the counter stays at 2, so the first segment after
    // the suspension makes it 3 and not 6.
    game.Frame(150);
    EXPECT_EQ(game.pTransceiver->GetSegment(), 2);
    game.pLogic->bSuspended = false;
    game.TakeLog();
    // The time passed while suspended is not made up later.
    game.Frame(50);
    EXPECT_EQ(game.TakeLog(), Log{"Segment"});
    EXPECT_EQ(game.pTransceiver->GetSegment(), 3);
}

TEST(SinglePlayerTransceiverTest, WhileAReplayPlaysThePlayersOrdersAreRefused) {
    // A null leaves the variable unset. Its text is read as a number, and any of these that is not
    // zero means a replay: 0x2 is understood as hexadecimal, while a text without digits counts as
    // 0.
    const struct {
        const char* playing;
        bool refused;
    } CASES[] = {{nullptr, false}, {"0", false}, {"1", true}, {"0x2", true}, {"text", false}};
    for (const auto& test : CASES) {
        CSinglePlayerGame game;
        if (test.playing != nullptr)
            SetVar("History.Playing", test.playing);
        EXPECT_EQ(game.pTransceiver->PrepareMission(), test.refused) << test.playing;
        IRefCount* tank = game.pLogic->AddObject();
        SGroupUnit units[] = {{tank, 0}};
        const SUnitOrder order = Order(1);
        // Group numbers start at 1, so a result of 0 tells the caller that the order was refused.
        const GroupID registered = game.pTransceiver->RegisterGroup(units, 1);
        const GroupID ordered = game.pTransceiver->UnitCommand(&order);
        game.pTransceiver->GroupCommand(&order, 1, false);
        game.pTransceiver->ShowAreas(1, 1, true);
        game.pTransceiver->UnregisterGroup(1);
        EXPECT_EQ(registered == 0, test.refused) << test.playing;
        EXPECT_EQ(ordered == 0, test.refused) << test.playing;
        // A refused order leaves no trace: it neither reaches the AI logic nor enters the history.
        EXPECT_EQ(game.TakeLog().empty(), test.refused) << test.playing;
        EXPECT_EQ(game.pHistory->GetRecorded().empty(), test.refused) << test.playing;
        // A mission start clears the refusal; Reset leaves it.
        game.pTransceiver->Reset();
        EXPECT_EQ(game.pTransceiver->IsRefusing(), test.refused) << test.playing;
        game.pTransceiver->Init(GetKavioBinding().pSingleton, 0);
        EXPECT_FALSE(game.pTransceiver->IsRefusing()) << test.playing;
    }
}

TEST(SinglePlayerTransceiverTest, InitAndResetStartTheSegmentsOverAtTheGameClock) {
    CSinglePlayerGame game;
    SetVar("MultiplayerGame", "1");
    // 120 ms are two segments with 20 ms over. Reset has to drop that remainder; if it were kept,
    // the 49 ms below would already complete a segment.
    game.Frame(120);
    ASSERT_EQ(game.pTransceiver->GetSegment(), 2);
    game.pTransceiver->Reset();
    EXPECT_EQ(game.pTransceiver->GetSegment(), 0);
    EXPECT_EQ(VarText("MultiplayerGame"), "<missing>");
    // The game clock starts over; its first update only notes the clock.
    EXPECT_EQ(game.pTimer->GetGameTime(), 50u);
    game.TakeLog();
    // This is the first update, which runs nothing. Time counts from here, so 49 ms fall short and
    // 1 ms more completes the segment.
    game.Frame(0);
    game.Frame(49);
    EXPECT_EQ(game.TakeLog(), Log{});
    game.Frame(1);
    EXPECT_EQ(game.TakeLog(), Log{"Segment"});
}

TEST(SinglePlayerTransceiverTest, PauseAndSpeedArePostedToTheMainLoop) {
    CSinglePlayerGame game;
    game.pTransceiver->TogglePause();
    // A change of 1 posts 0x100015; -1, 0 and 2 all post 0x100016.
    game.pTransceiver->ChangeSpeed(1);
    game.pTransceiver->ChangeSpeed(-1);
    game.pTransceiver->ChangeSpeed(0);
    game.pTransceiver->ChangeSpeed(2);
    EXPECT_EQ(game.pInput->vPosted, (std::vector<int>{0x100014, 0x100015, 0x100016, 0x100016, 0x100016}));
}

TEST(SinglePlayerTransceiverTest, ASavedGameKeepsTheCounterAndTheRefusalAndBindsTheRegistrysServices) {
    CSinglePlayerGame game;
    SetVar("History.Playing", "1");
    // Turns the refusal on before the save, so that the saved state carries it along with the
    // three segments of the 150 ms.
    game.pTransceiver->PrepareMission();
    game.Frame(150);
    const Bytes saved = SaveObject(game.pTransceiver);

    CRefPtr<CSinglePlayerTransceiver> loaded = new CSinglePlayerTransceiver;
    LoadObject(saved, loaded);
    EXPECT_EQ(loaded->GetSegment(), 3);
    EXPECT_TRUE(loaded->IsRefusing());
    // Bound anew: the loaded transceiver steps the registered AI logic.
    game.TakeLog();
    // The game's frames do not step the loaded transceiver, so the test moves the clock and calls
    // Segment by hand: 100 ms past 1150 are two segments, which take the counter from 3 to 5.
    game.pTimer->Update(1150 + 100);
    loaded->Segment();
    EXPECT_EQ(game.TakeLog(), (Log{"Segment", "Segment"}));
    EXPECT_EQ(loaded->GetSegment(), 5);
}

}  // namespace
