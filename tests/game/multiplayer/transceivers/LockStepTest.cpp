/*
 * Drives a multiplayer transceiver segment by segment in one process, with a scripted manager as
 * its network, and checks what it sends, runs and waits for. At a boundary, which comes every 7
 * segments, the commands gathered since the last one leave as our block, and the block from 14
 * segments earlier runs once the awaited players' blocks are in. The tests build a game, script
 * the peers, call Start, advance with RunSegments or Frame, and then read the packets, notices,
 * history and log. TakeLog empties the log, so steps counted afterwards are relative to that call.
 */
#include "game/multiplayer/transceivers/MultiPlayerTransceiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "game/multiplayer/commands/ControlSumCheckCommand.h"
#include "game/multiplayer/commands/DropPlayerCommand.h"
#include "tests/game/multiplayer/transceivers/LockStepTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// The block end is a single byte, and it is the whole packet when a player gave no command. A
// block with commands is their wire forms in order, followed by this byte.
const std::string BLOCK_END_ONLY = "\x0c";

// The trailing "fromAI 0" is fixed because the orders in these tests run as a player's own, even
// if they were given with the flag set.
std::string UnitLine(int code, int group, int player) {
    return FormatString("UnitCommand %d %d player %d fromAI 0", code, group, player);
}

// The command's binary form, as it travels in a block.
std::string WireForm(IAILogicCommand* command) {
    // The reference is held for the length of the write, so a caller can pass a command it has
    // just made with new.
    CRefPtr<IAILogicCommand> held = command;
    CRefPtr<IDataStream> stream = new CMemFileStream;
    held->Write(stream);
    const Bytes bytes = StreamBytes(stream);
    return std::string(bytes.begin(), bytes.end());
}

size_t CountOf(const Lines& lines, const std::string& line) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

// One logged line stands for one speed step, so the tests measure a speed change by counting these
// lines. Nothing here empties CallLog within a game, so the counts add up over its frames.
const std::string FASTER = FormatString("Command 0x%x %d", 0x10010017, 0x100015);
const std::string SLOWER = FormatString("Command 0x%x %d", 0x10010017, 0x100016);

// The multiplayer notice as the input double keeps it: code plus parameter.
constexpr int NOTICE = 0x110007;
// A notice is the base code plus its kind, plus 256 times the player it names. Player 0 therefore
// adds nothing, while player 1 out of sync is NOTICE + 256 + 1.
constexpr int NOTICE_PLAYER_0_OUT_OF_SYNC = NOTICE + 1;
constexpr int NOTICE_WE_ARE_OUT_OF_SYNC = NOTICE + 6;
constexpr uint32_t WHITE = 0xFFFFFFFF;

IAILogicCommand* CheckSum(int player, uint32_t value) { return new CControlSumCheckCommand(player, value); }

// Puts a checksum as decimal text on the console channel the transceiver reads. The value leaves
// as a checksum command of ours in the block of the next boundary.
void WriteCheckSumLine(CLockStepGame& game, const char* line) {
    game.pConsole->Write(CHECK_SUM_CHANNEL, line, WHITE, false);
}

// Adds up the commands in all lists of all ring slots, so a test can tell whether an operation
// queued something without knowing which slot it chose.
size_t QueuedCommands(const CMultiPlayerTransceiver& transceiver) {
    size_t count = 0;
    for (const auto& slot : transceiver.GetLockStep().ring) {
        for (const auto& list : slot)
            count += list.size();
    }
    return count;
}

// Every operation passes without effect.
void ExpectIdle(CLockStepGame& game) {
    // Used for a transceiver that got no manager, so each call has to cope with a missing one. The
    // group number 0 is the answer of a refused order.
    CLockStepTransceiver& idle = *game.pTransceiver;
    EXPECT_FALSE(idle.PrepareMission());
    idle.AddCommand(PlayerOrder(0, 1));
    const SUnitOrder order;
    EXPECT_EQ(idle.UnitCommand(&order), 0);
    idle.DropPlayerByName(L"P1");
    idle.SetTimeOut(true);
    idle.LeaveGame();
    // Thirty segments would cross several boundaries of a running game; here the log must not show
    // even a plain "Segment".
    game.RunSegments(30);
    EXPECT_FALSE(idle.IsStarted());
    EXPECT_EQ(idle.GetNumPlayers(), 0);
    EXPECT_EQ(idle.GetNetDriver(), nullptr);
    EXPECT_TRUE(game.TakeLog().empty());
    EXPECT_EQ(VarText("MultiplayerGame"), "<missing>");
}

// The variable starts as "kept" in each case, which tells three outcomes apart: kind 0 removes it,
// kinds 1 and 2 set it to "1", and a replay or an unknown kind leaves it as it was.
TEST(LockStepTest, InitMakesTheManagerOfItsKindAndAnyOtherKindLeavesTheTransceiverIdle) {
    const struct {
        int kind;
        bool replay;
        int manager;  // -1 for none
        const char* internetGame;
    } cases[] = {
        {0, false, CLASS_ID_LAN_MULTIPLAYER, "<missing>"},
        {1, false, CLASS_ID_INTERNET_MULTIPLAYER, "1"},
        {2, false, CLASS_ID_GAMESPY_MULTIPLAYER, "1"},
        // A replay keeps the setting it brought.
        {0, true, CLASS_ID_LAN_MULTIPLAYER, "kept"},
        {-1, false, -1, "kept"},
        {3, false, -1, "kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        CLockStepGame::CVariables variables = {{"Multiplayer.InternetGame", "kept"}};
        if (c.replay)
            variables.emplace_back("History.Playing", "1");
        CLockStepGame game(PlayersOf(2, 0), c.kind, variables);
        EXPECT_EQ(VarText("Multiplayer.InternetGame"), c.internetGame);
        ASSERT_EQ(game.pManager != nullptr, c.manager != -1);
        if (game.pManager)
            EXPECT_EQ(game.pManager->nClassID, c.manager);
        else
            ExpectIdle(game);
    }
}

TEST(LockStepTest, AnInitOfAnotherKindReleasesTheManagerOfAnEarlierInit) {
    for (int kind : {-1, 3}) {
        SCOPED_TRACE(kind);
        CLockStepGame game(PlayersOf(2, 0));
        // The test gives up its own pointer first, so that afterwards only the transceiver could
        // still be holding the manager of the earlier Init.
        game.pManager = nullptr;
        game.pTransceiver->Init(GetKavioBinding().pSingleton, kind);
        EXPECT_EQ(CScriptedMultiplayer::Latest(), nullptr);
        ExpectIdle(game);
    }
}

// Boundaries 0 and 7 have no block from 14 segments earlier, so they run freely: counted back
// around a ring of 128, 0 - 14 is slot 114 and 7 - 14 is slot 121. Boundary 14 is the first to
// need a real block, that of segment 0.
TEST(LockStepTest, TheFirstBoundariesRunWithoutWaitingAndAMissingBlockHoldsTheGame) {
    CLockStepGame game(PlayersOf(2, 0));
    game.Start();
    game.pTransceiver->AddCommand(PlayerOrder(0, 5));
    // Slots 114 and 121 stand as in from everybody.
    game.RunSegments(14);
    EXPECT_EQ(game.TakeLog(), Lines(14, "Segment"));
    EXPECT_FALSE(game.pTimer->IsPausedBy(PAUSE_REASON_MISSING_BLOCK));
    EXPECT_EQ(game.pManager->vPackets.size(), 2u);

    // Player 1's block of segment 0 is due at 14: nothing runs without it.
    game.RunSegments(1);
    // Taken once the game is already held, to show that time offered during the wait does not
    // advance the game timer.
    const Milliseconds gameTime = game.pTimer->GetGameTime();
    game.RunSegments(2);
    EXPECT_EQ(game.Segments(), 14);
    EXPECT_TRUE(game.TakeLog().empty());
    EXPECT_TRUE(game.pTimer->IsPausedBy(PAUSE_REASON_MISSING_BLOCK));
    EXPECT_EQ(game.pTimer->GetGameTime(), gameTime);
    // Still the blocks of segments 0 and 7: our block for segment 14 is not sent while that
    // boundary is held, so repeated attempts must not add packets.
    EXPECT_EQ(game.pManager->vPackets.size(), 2u);

    game.pManager->Queue(CRecord::KIND_BLOCK_END, nullptr, 1, 0);
    // A frame of no length is enough, because the held segment was already due and waited only for
    // the block end.
    game.Frame(0);
    EXPECT_EQ(game.TakeLog(), (Lines{"OnStartPhase", UnitLine(5, 1, 0), "Segment"}));
    EXPECT_FALSE(game.pTimer->IsPausedBy(PAUSE_REASON_MISSING_BLOCK));
    // The history files a command under the segment of its block, 0, and not under segment 14
    // where it ran. A replay relies on the same numbering.
    EXPECT_EQ(game.pHistory->vRecorded, (Lines{"0: " + UnitLine(5, 1, 0)}));
}

// Running the commands by player number and not by arrival is what gives each machine the same
// sequence. Our own order, as player 2, has to fall between those of players 1 and 3 although it
// never came over the network.
TEST(LockStepTest, TheBlocksOfSegmentZeroRunAtSegmentFourteenInPlayerOrder) {
    CLockStepGame game(PlayersOf(4, 2));
    // The blocks arrive in another order than the players'.
    game.pManager->vEchoing = {3, 0, 1};
    game.pManager->PeerGives(3, PlayerOrder(3, 30));
    game.pManager->PeerGives(0, PlayerOrder(0, 10));
    game.pManager->PeerGives(1, PlayerOrder(1, 11));
    game.Start();
    game.pTransceiver->AddCommand(PlayerOrder(2, 20));
    game.RunSegments(14);
    EXPECT_EQ(game.TakeLog(), Lines(14, "Segment"));
    ASSERT_FALSE(game.pManager->vPackets.empty());
    // An order given before the first segment already belongs to the block of segment 0, since
    // that block is sent when boundary 0 runs.
    EXPECT_EQ(game.pManager->vPackets[0], WireForm(PlayerOrder(2, 20)) + BLOCK_END_ONLY);

    game.RunSegments(1);
    const Lines inOrder = {UnitLine(10, 1, 0), UnitLine(11, 1, 1), UnitLine(20, 1, 2), UnitLine(30, 1, 3)};
    Lines expected = {"OnStartPhase"};
    expected.insert(expected.end(), inOrder.begin(), inOrder.end());
    expected.push_back("Segment");
    EXPECT_EQ(game.TakeLog(), expected);
    Lines recorded;
    for (const std::string& line : inOrder)
        recorded.push_back("0: " + line);
    EXPECT_EQ(game.pHistory->vRecorded, recorded);
}

// For k = 1 the order is given at segment 10, leaves at boundary 14 as packet 2, runs after 28
// segments and is recorded under 14. The cases also vary the number of players and our own place
// among them, neither of which may shift these numbers.
TEST(LockStepTest, AnOrderGoesWithTheNextBlockAndRunsALatencyAfterItUnderItsBoundary) {
    const struct {
        int k;  // the order is given at segment 7k + 3
        int players;
        int we;
    } cases[] = {{0, 2, 0}, {1, 3, 1}, {3, 4, 3}, {5, 16, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        CLockStepGame game(PlayersOf(c.players, c.we));
        game.EchoAllPeers();
        game.Start();
        game.RunSegments(7 * c.k + 3);
        SUnitOrder order;
        order.Command = 100 + c.k;
        const GroupID group = game.pTransceiver->UnitCommand(&order);
        ASSERT_NE(group, 0);
        const int boundary = 7 * (c.k + 1);
        // Stops one segment past the one where the order runs. For k = 1 that is 29 segments, with
        // blocks sent at 0, 7, 14, 21 and 28, which makes the k + 4 = 5 packets expected below.
        game.RunSegments(boundary + 15 - game.Segments());

        // The order travels as the player's own.
        SUnitOrder sent = order;
        sent.FromAIFlag = false;
        const std::vector<std::string>& packets = game.pManager->vPackets;
        ASSERT_EQ(packets.size(), static_cast<size_t>(c.k + 4));
        for (size_t block = 0; block < packets.size(); ++block) {
            SCOPED_TRACE(block);
            if (block == static_cast<size_t>(c.k + 1))
                EXPECT_EQ(packets[block], WireForm(new CUnitCommand(sent, group, c.we)) + BLOCK_END_ONLY);
            else
                EXPECT_EQ(packets[block], BLOCK_END_ONLY);
        }
        const std::string line = UnitLine(order.Command, group, c.we);
        EXPECT_EQ(StepsBefore(game.TakeLog(), line), boundary + 14);
        EXPECT_EQ(game.pHistory->vRecorded, Lines{FormatString("%d: ", boundary) + line});
    }
}

// The numbers cover one far too high, the first past 15, a negative one, the first without a list
// here, and one that has a list but no bit in the player mask. They must be turned away before
// they are used as an index or a shift.
TEST(LockStepTest, RecordsOfAPlayerWithoutAListOrOutOfTheGameAreDropped) {
    // Players 0 and 1 play; player 2 has a list but is not in the game.
    for (int stranger : {20, 16, -1, 3, 2}) {
        SCOPED_TRACE(stranger);
        SPlayerSetup setup = PlayersOf(3, 0);
        setup.playerMask = 0b011;
        CLockStepGame game(setup);
        game.Start();
        // Fifteen segments are asked for but 14 run, because player 1's block is missing. With the
        // game held like this, a stranger's block end wrongly counted for player 1 would show up
        // as a further segment.
        game.RunSegments(15);
        ASSERT_EQ(game.Segments(), 14);
        game.TakeLog();

        CScriptedMultiplayer& manager = *game.pManager;
        manager.Queue(CRecord::KIND_AI_LOGIC_COMMAND, PlayerOrder(1, 99), stranger, -1);
        manager.Queue(CRecord::KIND_BLOCK_END, nullptr, stranger, 0);
        manager.Queue(CRecord::KIND_ALIVE, nullptr, stranger, 0);
        manager.Queue(CRecord::KIND_PLAYER_LEFT, nullptr, stranger, -1);
        manager.Queue(CRecord::KIND_PAUSE, nullptr, stranger, -1);
        game.RunSegments(2);
        EXPECT_EQ(game.Segments(), 14);
        EXPECT_TRUE(game.TakeLog().empty());
        EXPECT_EQ(game.pTransceiver->GetLockStep().players.playerMask, 0b011);
        EXPECT_TRUE(game.pInput->vPosted.empty());

        // Player 1's block carries nothing of the stranger's.
        manager.Queue(CRecord::KIND_BLOCK_END, nullptr, 1, 0);
        game.Frame(0);
        // Order 99 named player 1 but came from the stranger. Its absence here shows that a
        // command is filed by the sender of the record and not by the player it names.
        EXPECT_EQ(game.TakeLog(), (Lines{"OnStartPhase", "Segment"}));
    }
}

// Clearing the player's bit ends the wait at once on this machine, but the AI logic must not
// change at a moment that differs between machines. The removal therefore travels as a command in
// a block and runs a latency later, like an order.
TEST(LockStepTest, ADroppedPlayerIsAwaitedNoMoreAndLeavesTheAILogicAtTheSameSegmentEverywhere) {
    const struct {
        const char* how;
        bool byName;
        Lines told;  // what the other players are told
    } cases[] = {
        {"he left", false, {}},
        {"dropped by name", true, {"DropPlayer 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        CLockStepGame game(PlayersOf(3, 0));
        game.pManager->vEchoing = {2};
        game.Start();
        game.RunSegments(15);
        ASSERT_EQ(game.Segments(), 14);
        game.TakeLog();

        if (c.byName)
            game.pTransceiver->DropPlayerByName(L"P1");
        else
            game.pManager->Queue(CRecord::KIND_PLAYER_LEFT, nullptr, 1, 0);
        // Player 2 echoes his blocks, so player 1 was the only one awaited. With him out, the held
        // boundary 14 runs in this very frame.
        game.Frame(0);
        EXPECT_EQ(game.Segments(), 15);
        EXPECT_EQ(game.pTransceiver->GetLockStep().players.playerMask, 0b101);
        EXPECT_EQ(game.pManager->vCalls, c.told);
        // The notice has kind 0 with player 1 as its parameter, and it is posted once, whether he
        // left or was dropped by name.
        EXPECT_EQ(game.pInput->vPosted, std::vector<int>{0x110007 + (1 << 8)});
        // Every machine sends the removal, which runs with the block of 14.
        EXPECT_EQ(game.pManager->vPackets.back(), WireForm(new CDropPlayerCommand(1)) + BLOCK_END_ONLY);
        game.TakeLog();
        game.RunSegments(14);
        // The block of 14 runs after 28 segments; 15 of them had passed when the log was emptied,
        // so 13 steps remain before the removal.
        EXPECT_EQ(StepsBefore(game.TakeLog(), "DropPlayer 1"), 28 - 15);
        EXPECT_EQ(game.pHistory->vRecorded, Lines{"14: DropPlayer 1"});
    }
}

// P0 is ourselves, P9 matches no player, and P2 has a list but is already out by the mask. None of
// them may cause a message to the peers or a notice.
TEST(LockStepTest, ADropByNameOfOurselvesOfNobodyOrOfAPlayerAlreadyOutChangesNothing) {
    SPlayerSetup setup = PlayersOf(3, 0);
    setup.playerMask = 0b011;
    for (const wchar_t* name : {L"P0", L"P9", L"P2", L""}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        CLockStepGame game(setup);
        game.Start();
        game.pTransceiver->DropPlayerByName(name);
        EXPECT_EQ(game.pTransceiver->GetLockStep().players.playerMask, 0b011);
        EXPECT_TRUE(game.pManager->vCalls.empty());
        EXPECT_TRUE(game.pInput->vPosted.empty());
    }
}

// The commands come from the history instead of the network, yet keep the latency: one stored
// under 7 runs after 21 segments and one under 14 after 28. The same numbers are recorded again,
// so the new recording matches the one played.
TEST(LockStepTest, AReplayNeverWaitsNorSendsPlaysItsCommandsAtTheirSegmentsAndSetsItsSpeedOnce) {
    CLockStepGame game(PlayersOf(2, 0), 0, {{"History.Playing", "1"}, {"Multiplayer.GameSpeed", "-2"}});
    game.pHistory->mToPlay[7].emplace_back(PlayerOrder(1, 70));
    game.pHistory->mToPlay[14].emplace_back(PlayerOrder(0, 71));
    game.Start();
    // The player's own orders are refused.
    const SUnitOrder order;
    EXPECT_EQ(game.pTransceiver->UnitCommand(&order), 0);
    // Nobody's block ever comes.
    game.RunSegments(40);
    EXPECT_EQ(game.Segments(), 40);
    EXPECT_FALSE(game.pTimer->IsPausedBy(PAUSE_REASON_MISSING_BLOCK));
    EXPECT_TRUE(game.pManager->vPackets.empty());
    // A speed of -2 makes two slower steps. The 40 segments cross several boundaries, so a speed
    // applied at each of them would give a larger count.
    EXPECT_EQ(CountOf(CallLog(), SLOWER), 2u);
    EXPECT_EQ(CountOf(CallLog(), FASTER), 0u);

    const Lines log = game.TakeLog();
    EXPECT_EQ(StepsBefore(log, UnitLine(70, 1, 1)), 21);
    EXPECT_EQ(StepsBefore(log, UnitLine(71, 1, 0)), 28);
    EXPECT_EQ(game.pHistory->vRecorded, (Lines{"7: " + UnitLine(70, 1, 1), "14: " + UnitLine(71, 1, 0)}));
}

// The parameter's sign picks the direction and its size the number of steps, cut off at 100.
// INT_MIN is the delicate case, since its magnitude does not fit an int and must not be obtained
// by plain negation.
TEST(LockStepTest, PauseAndSpeedRecordsReachTheMainLoopWithABoundedNumberOfSteps) {
    const struct {
        int kind;
        int parameter;
        std::vector<int> posted;
        size_t faster;
        size_t slower;
    } cases[] = {
        {CRecord::KIND_PAUSE, -1, {0x100014}, 0, 0},       {CRecord::KIND_SPEED_CHANGE, 3, {}, 3, 0},
        {CRecord::KIND_SPEED_CHANGE, -2, {}, 0, 2},        {CRecord::KIND_SPEED_CHANGE, INT_MAX, {}, 100, 0},
        {CRecord::KIND_SPEED_CHANGE, INT_MIN, {}, 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        CLockStepGame game(PlayersOf(2, 0));
        game.Start();
        game.pManager->Queue(c.kind, nullptr, 1, c.parameter);
        game.Frame(0);
        EXPECT_EQ(game.pInput->vPosted, c.posted);
        EXPECT_EQ(CountOf(CallLog(), FASTER), c.faster);
        EXPECT_EQ(CountOf(CallLog(), SLOWER), c.slower);
    }
}

TEST(LockStepTest, OnePlayersRecordsOfOneFramePostABoundedNumberOfStepsAndPauses) {
    // A packet full of records arrives in one frame: each player's records
    // share one bound, the other player's have their own.
    CLockStepGame game(PlayersOf(3, 0));
    game.Start();
    // The bound covers the sum of a player's records: a thousand changes of INT_MAX still give 100
    // steps. The total must not overflow on the way either, as two such values already exceed an
    // int.
    for (int i = 0; i < 1000; ++i) {
        game.pManager->Queue(CRecord::KIND_SPEED_CHANGE, nullptr, 1, INT_MAX);
        game.pManager->Queue(CRecord::KIND_PAUSE, nullptr, 1, 0);
    }
    game.pManager->Queue(CRecord::KIND_SPEED_CHANGE, nullptr, 2, -3);
    game.pManager->Queue(CRecord::KIND_PAUSE, nullptr, 2, 0);
    game.Frame(0);
    EXPECT_EQ(CountOf(CallLog(), FASTER), 100u);
    EXPECT_EQ(CountOf(CallLog(), SLOWER), 3u);
    // Of the 1001 pause records from two players, a single pause message reaches the main loop.
    EXPECT_EQ(game.pInput->vPosted, std::vector<int>{0x100014});
    // The next frame has a bound of its own.
    game.pManager->Queue(CRecord::KIND_SPEED_CHANGE, nullptr, 1, 5);
    game.Frame(0);
    // The count includes the 100 steps of the previous frame, so 105 means that all five new ones
    // got through.
    EXPECT_EQ(CountOf(CallLog(), FASTER), 105u);
}

// A checksum is accepted only if the player it names is the one whose block carries it. In the
// first two cases 666 would differ from the 5 reported by everybody else, so a single notice would
// show that it had been counted.
TEST(LockStepTest, APeersBlockFilesCheckSumsUnderHisOwnNumberAloneAndKeepsHisOtherCommands) {
    // We are player 1 and report 5; player 0's block runs first, so a
    // checksum he files under another number comes before that player's own.
    const struct {
        const char* what;
        int players;
        int forgedFor;     // -1: player 0 forges nothing
        uint32_t peerSum;  // player 0's own checksum
        std::vector<int> posted;
    } cases[] = {
        {"one naming us", 2, 1, 5, {}},
        {"one naming a third player", 3, 2, 5, {}},
        {"none, his own differing", 2, -1, 6, {NOTICE_PLAYER_0_OUT_OF_SYNC, NOTICE_WE_ARE_OUT_OF_SYNC}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CLockStepGame game(PlayersOf(c.players, 1));
        game.EchoAllPeers();
        if (c.forgedFor >= 0)
            game.pManager->PeerGives(0, CheckSum(c.forgedFor, 666));
        game.pManager->PeerGives(0, CheckSum(0, c.peerSum));
        game.pManager->PeerGives(0, PlayerOrder(0, 42));
        for (int player = 2; player < c.players; ++player)
            game.pManager->PeerGives(player, CheckSum(player, 5));
        game.Start();
        WriteCheckSumLine(game, "5");
        game.RunSegments(15);
        ASSERT_EQ(game.Segments(), 15);
        EXPECT_EQ(game.pInput->vPosted, c.posted);
        // The flag has to agree with the notices: it is set exactly in the case where a player's
        // own checksum differed.
        EXPECT_EQ(game.pTransceiver->GetLockStep().outOfSync, !c.posted.empty());
        // The order stands behind the checksums in the same block, so refusing one of them must
        // not discard the rest.
        EXPECT_EQ(StepsBefore(game.TakeLog(), UnitLine(42, 1, 0)), 14);
    }
}

// The first two lines are written before boundary 0 and share its block, while the 6 goes with the
// block of segment 7. Once we are out of sync, further lines are no longer sent and player 1's
// differing checksum is no longer reported.
TEST(LockStepTest, CheckSumLinesTravelInOurBlockAndAreComparedUntilWeAreOutOfSync) {
    for (bool outOfSync : {false, true}) {
        SCOPED_TRACE(outOfSync);
        CLockStepGame game(PlayersOf(2, 0));
        game.EchoAllPeers();
        game.pManager->PeerGives(1, CheckSum(1, 99));
        game.Start();
        WriteCheckSumLine(game, "5");
        // The largest 32-bit value shows that the text is read as unsigned and not cut off at the
        // signed limit.
        WriteCheckSumLine(game, "4294967295");
        game.RunSegments(1);
        if (outOfSync)
            game.pTransceiver->SetOutOfSync();
        WriteCheckSumLine(game, "6");
        game.RunSegments(14);
        ASSERT_EQ(game.Segments(), 15);

        const std::vector<std::string>& packets = game.pManager->vPackets;
        ASSERT_EQ(packets.size(), 3u);
        EXPECT_EQ(packets[0], WireForm(CheckSum(0, 5)) + WireForm(CheckSum(0, 4294967295u)) + BLOCK_END_ONLY);
        EXPECT_EQ(packets[1], outOfSync ? BLOCK_END_ONLY : WireForm(CheckSum(0, 6)) + BLOCK_END_ONLY);
        EXPECT_EQ(packets[2], BLOCK_END_ONLY);
        // Player 1's 99 against our 5 in the block of segment 0.
        const std::vector<int> posted = {NOTICE + (1 << 8) + 1, NOTICE_WE_ARE_OUT_OF_SYNC};
        EXPECT_EQ(game.pInput->vPosted, outOfSync ? std::vector<int>{} : posted);
    }
}

// Fifty segments also cross boundaries 35, 42 and 49, where the start phase must not appear again,
// as well as 0 and 7, where it has not begun.
TEST(LockStepTest, TheStartPhaseRunsAtTheBoundariesFromOneLatencyToTwoLatenciesOnly) {
    CLockStepGame game(PlayersOf(2, 0));
    game.EchoAllPeers();
    game.Start();
    game.RunSegments(50);
    ASSERT_EQ(game.Segments(), 50);
    std::vector<int> atSegments;
    int steps = 0;
    for (const std::string& line : game.TakeLog()) {
        if (line == "Segment")
            ++steps;
        else if (line == "OnStartPhase")
            atSegments.push_back(steps);
    }
    EXPECT_EQ(atSegments, (std::vector<int>{14, 21, 28}));
}

TEST(LockStepTest, ChatLinesOfTheConsoleGoToTheManagerInPairsOfTargetAndText) {
    const struct {
        std::vector<const wchar_t*> lines;
        Lines sent;
    } cases[] = {
        {{L"P1", L"hello"}, {"SendChat P1: hello"}},
        {{L"", L"to all", L"P2", L"bye"}, {"SendChat : to all", "SendChat P2: bye"}},
        // A target whose text has not come yet goes with an empty one.
        {{L"P1"}, {"SendChat P1: "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent.front());
        CLockStepGame game(PlayersOf(3, 0));
        game.Start();
        constexpr int OUTGOING_CHAT_CHANNEL = 5;
        for (const wchar_t* line : c.lines)
            game.pConsole->WriteW(OUTGOING_CHAT_CHANNEL, line, WHITE, false);
        game.Frame(0);
        EXPECT_EQ(game.pManager->vCalls, c.sent);
        // The second frame brings no new lines, so an unchanged call list shows that the chat
        // lines were taken off the console and are not sent twice.
        game.Frame(0);
        EXPECT_EQ(game.pManager->vCalls, c.sent);
    }
}

// Stopping is final: the state is set back to playing afterwards, and still no segment may run.
// Leaving twice must reach the manager once only.
TEST(LockStepTest, AManagerOutOfTheGamePlayingStateOrLeavingTheGameStopsTheSegmentsForGood) {
    const struct {
        const char* how;
        std::function<void(CLockStepGame&)> stop;
        Lines calls;
    } cases[] = {
        {"servers list",
         [](CLockStepGame& game) { game.pManager->nState = MULTIPLAYER_STATE_SERVERS_LIST; },
         {}},
        {"not started",
         [](CLockStepGame& game) { game.pManager->nState = MULTIPLAYER_STATE_NOT_STARTED; },
         {}},
        {"left twice",
         [](CLockStepGame& game) {
             game.pTransceiver->LeaveGame();
             game.pTransceiver->LeaveGame();
         },
         {"LeaveGame"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        CLockStepGame game(PlayersOf(2, 0));
        game.EchoAllPeers();
        game.Start();
        game.RunSegments(3);
        c.stop(game);
        game.RunSegments(5);
        EXPECT_EQ(game.Segments(), 3);
        EXPECT_FALSE(game.pTransceiver->IsStarted());
        game.pManager->nState = MULTIPLAYER_STATE_GAME_PLAYING;
        game.RunSegments(5);
        EXPECT_EQ(game.Segments(), 3);
        EXPECT_EQ(game.pManager->vCalls, c.calls);
    }
}

// Dividing takes the speed back out of the timer's time. A speed s of 0 or more divides by 1 + s,
// so 2 gives a third, and a negative one multiplies by 1 - s, so -2 gives three times the timer's
// value.
TEST(LockStepTest, TheGameTimeIsTheTimersOverTheSpeedFactorAndStandsWhileTheAILogicStopsIt) {
    const struct {
        int speed;
        double scale;  // of the game timer's time
    } cases[] = {{0, 1.0}, {1, 1.0 / 2}, {2, 1.0 / 3}, {-1, 2.0}, {-2, 3.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        CLockStepGame game(PlayersOf(2, 0));
        game.EchoAllPeers();
        game.Start();
        ASSERT_EQ(game.pTimer->SetSpeed(c.speed), c.speed);
        game.RunSegments(3);
        const float time = game.pTransceiver->GetGameTime();
        EXPECT_GT(time, 0.0f);
        EXPECT_FLOAT_EQ(time, static_cast<float>(static_cast<double>(game.pTimer->GetGameTime()) * c.scale));

        game.pLogic->bGameTimeStopped = true;
        game.RunSegments(3);
        EXPECT_EQ(game.pTransceiver->GetGameTime(), time);
        game.pLogic->bGameTimeStopped = false;
        // No segment runs between clearing the flag and this call, so the reading jumps ahead:
        // time passed during the stop is hidden while it lasts, not taken away.
        EXPECT_GT(game.pTransceiver->GetGameTime(), time);
    }
}

// A latency has to be a positive multiple of 7 below 128. So 8 is refused as a broken block and
// 133, which is 19 blocks, as too long for the ring; a refused value leaves the 14 in place.
TEST(LockStepTest, OnlyALatencyOfWholeBlocksBelowTheRingIsTakenAndTheGameRunsOn) {
    const struct {
        int asked;
        int latency;
    } cases[] = {{7, 7}, {14, 14}, {0, 14}, {3, 14}, {8, 14}, {-7, 14}, {128, 14}, {133, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        CLockStepGame game(PlayersOf(2, 0));
        game.EchoAllPeers();
        game.Start();
        game.pTransceiver->SetLatency(c.asked);
        EXPECT_EQ(game.pTransceiver->GetLockStep().latency, c.latency);
        game.RunSegments(40);
        EXPECT_EQ(game.Segments(), 40);
    }
}

// Each operation is tried in each situation, with two signs of acceptance: exactly one queued
// command and, for those that hand out a group, a number other than 0. The operations without a
// group return 0 even when accepted, so only the queue speaks for them.
TEST(LockStepTest, TheOrderOperationsAreRefusedWhileReplayingAndWithoutAnAILogic) {
    const struct {
        const char* name;
        bool givesGroup;
        std::function<GroupID(CLockStepGame&)> give;
    } operations[] = {
        {"RegisterGroup", true,
         [](CLockStepGame& game) {
             SGroupUnit units[] = {{game.pLogic->AddObject()}};
             return game.pTransceiver->RegisterGroup(units, 1);
         }},
        {"UnregisterGroup", false,
         [](CLockStepGame& game) {
             game.pTransceiver->UnregisterGroup(5);
             return GroupID{0};
         }},
        {"GroupCommand", false,
         [](CLockStepGame& game) {
             const SUnitOrder order;
             game.pTransceiver->GroupCommand(&order, 5, false);
             return GroupID{0};
         }},
        {"UnitCommand", true,
         [](CLockStepGame& game) {
             const SUnitOrder order;
             return game.pTransceiver->UnitCommand(&order);
         }},
        {"ShowAreas", false,
         [](CLockStepGame& game) {
             game.pTransceiver->ShowAreas(5, 1, true);
             return GroupID{0};
         }},
    };
    const struct {
        const char* what;
        CLockStepGame::CVariables variables;
        bool withoutAILogic;
        bool refused;
    } situations[] = {
        {"playing", {}, false, false},
        {"replaying", {{"History.Playing", "1"}}, false, true},
        {"without an AI logic", {}, true, true},
    };
    for (const auto& situation : situations) {
        for (const auto& operation : operations) {
            SCOPED_TRACE(FormatString("%s %s", operation.name, situation.what));
            CLockStepGame game(PlayersOf(2, 0), 0, situation.variables);
            game.Start();
            if (situation.withoutAILogic) {
                // A game loaded while no AI logic is registered.
                const Bytes saved = SaveObject(game.pTransceiver);
                ISingleton* registry = GetKavioBinding().pSingleton;
                const CRegistrySlot noAILogic(registry, SINGLETON_AI_LOGIC);
                // The AI logic must be gone from the registry before the load, because the
                // transceiver already has the one from Start and only loading makes it look again.
                registry->Remove(SINGLETON_AI_LOGIC);
                LoadObject(saved, game.pTransceiver);
            }
            const GroupID group = operation.give(game);
            EXPECT_EQ(QueuedCommands(*game.pTransceiver), situation.refused ? 0u : 1u);
            if (situation.refused || !operation.givesGroup)
                EXPECT_EQ(group, 0);
            else
                EXPECT_NE(group, 0);
        }
    }
}

}  // namespace
