/*
 * Checks that a saved lockstep game goes on after loading just as the original does, that damaged
 * data is refused without changing the running game, and that the saved own player replaces the
 * current one. Some tests save live games; another writes the saved form by hand, chunk by chunk,
 * so that a single chunk can be replaced. Both kinds of data go through Load, which gives 0 when
 * they are accepted and -1 when they are refused. The checksum lists belong to the program and not
 * to one game, so they are compared apart from the transceiver.
 */
#include "game/multiplayer/transceivers/MultiPlayerTransceiver.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/multiplayer/commands/ChangeTransceiverCommand.h"
#include "game/multiplayer/commands/CheckSumLists.h"
#include "game/multiplayer/commands/ControlSumCheckCommand.h"
#include "tests/game/multiplayer/transceivers/LockStepTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// What a game does from some point on.
struct SRun {
    Lines log;
    Lines recorded;
    std::vector<std::string> packets;
};

// Runs the segments and takes what they did.
SRun RunAndTake(CLockStepGame& game, int segments) {
    game.TakeLog();
    game.pHistory->vRecorded.clear();
    // The log and the recorded lines are emptied before the run, but the packets are left whole.
    // Their number is noted instead, and the ones sent later are copied from there.
    const size_t sent = game.pManager->vPackets.size();
    game.RunSegments(segments);
    SRun run;
    run.log = game.TakeLog();
    run.recorded = game.pHistory->vRecorded;
    run.packets.assign(game.pManager->vPackets.begin() + static_cast<std::ptrdiff_t>(sent),
                       game.pManager->vPackets.end());
    return run;
}

SUnitOrder Order(int code) {
    SUnitOrder order;
    order.Command = code;
    return order;
}

int Load(CLockStepGame& game, const Bytes& bytes) {
    // Reads into the game's existing transceiver and not a new one, so a test can compare its
    // state before and after.
    return game.pTransceiver->Serialize(Open(bytes, CommonFactoryWithScriptedManagers()));
}

// Three players, we are player 1, and the others answer every block.
CLockStepGame* NewGame() {
    // The caller owns the game; the tests put it into a unique_ptr at once.
    auto* game = new CLockStepGame(PlayersOf(3, 1));
    game->EchoAllPeers();
    game->Start();
    return game;
}

TEST(TransceiverSavingTest, AGameSavedAfterThirtySegmentsGoesOnInAFreshTransceiverAsInTheOriginal) {
    Bytes saved;
    SRun original;
    {
        // The original game ends with this block, so the second half has just the saved bytes and
        // what the original did.
        const std::unique_ptr<CLockStepGame> game(NewGame());
        CLockStepTransceiver& transceiver = *game->pTransceiver;
        game->pManager->PeerGives(0, PlayerOrder(0, 1));
        game->RunSegments(5);
        const SUnitOrder second = Order(2);
        transceiver.UnitCommand(&second);
        game->RunSegments(17);
        game->pManager->PeerGives(2, PlayerOrder(2, 3));
        game->RunSegments(2);
        // Runs at 42, after the save.
        const SUnitOrder fourth = Order(4);
        // Given at segment 24, within the block of 21 to 27, it is sent at 28 and runs 14 segments
        // later, at 42. The fifth, given at 29, is sent at 35 and so runs at 49.
        const GroupID fourthGroup = transceiver.UnitCommand(&fourth);
        game->RunSegments(5);
        // Not sent before the save: with the block of 35.
        const SUnitOrder fifth = Order(5);
        const GroupID fifthGroup = transceiver.UnitCommand(&fifth);
        game->RunSegments(1);
        // Player 0's command waits for his block end.
        game->pManager->Queue(CRecord::KIND_AI_LOGIC_COMMAND, PlayerOrder(0, 6), 0, -1);
        // Takes the queued command in without running a segment. It is the one pending entry that
        // the save has to carry.
        game->Frame(0);
        ASSERT_EQ(game->Segments(), 30);
        ASSERT_EQ(transceiver.GetLockStep().pending.size(), 1u);
        saved = SaveObject(game->pTransceiver);

        // The log starts at segment 30, so the steps before a line are the segment it runs at less
        // 30: 12 for 42 and 19 for 49.
        original = RunAndTake(*game, 30);
        EXPECT_EQ(StepsBefore(original.log, FormatString("UnitCommand 3 1 player 2 fromAI 0")), 42 - 30);
        EXPECT_EQ(StepsBefore(original.log, FormatString("UnitCommand 4 %d player 1 fromAI 0", fourthGroup)),
                  42 - 30);
        EXPECT_EQ(StepsBefore(original.log, FormatString("UnitCommand 5 %d player 1 fromAI 0", fifthGroup)),
                  49 - 30);
        EXPECT_EQ(StepsBefore(original.log, "UnitCommand 6 1 player 0 fromAI 0"), 49 - 30);
    }
    // This game has started anew and was given none of the orders, so the ones it runs after the
    // load come from the saved bytes.
    const std::unique_ptr<CLockStepGame> loaded(NewGame());
    ASSERT_EQ(Load(*loaded, saved), 0);
    EXPECT_EQ(loaded->Segments(), 30);
    const SRun goesOn = RunAndTake(*loaded, 30);
    EXPECT_EQ(goesOn.log, original.log);
    EXPECT_EQ(goesOn.recorded, original.recorded);
    // The packets matter as well as the log, because the fifth order was still unsent when the
    // game was saved.
    EXPECT_EQ(goesOn.packets, original.packets);
}

using CWriter = std::function<void(IStructureSaver*)>;

void WriteInt(IStructureSaver* saver, ChunkID id, int32_t value) {
    saver->DataChunk(id, &value, sizeof(value));
}

// The counted form of a vector: the count, and `bytes` bytes when above 0.
CWriter Counted(ChunkID id, int32_t count, int bytes) {
    // The count and the bytes are given apart so that they can disagree: a received mask takes two
    // bytes, so a count of 4 needs 8, and both 6 and 10 are refused.
    return [=](IStructureSaver* saver) {
        saver->StartChunk(id);
        WriteInt(saver, 1, count);
        if (bytes > 0) {
            std::string block(static_cast<size_t>(bytes), '\x01');
            saver->DataChunk(2, block.data(), bytes);
        }
        saver->FinishChunk();
    };
}

// A list chunk naming `object` `times` times.
void WriteList(IStructureSaver* saver, ChunkID id, IRefCount* object, int times = 1) {
    saver->StartChunk(id);
    for (int i = 0; i < times; ++i) {
        saver->StartChunk(1);
        saver->StoreObject(object);
        saver->FinishChunk();
    }
    saver->FinishChunk();
}

// A ring of the sizes with `lists` list chunks, the first holding `object`.
CWriter Ring(int32_t perSlot, int32_t slots, int lists, IRefCount* object = nullptr) {
    // The writer holds a reference, because callers pass a freshly made object that has to live
    // until the writer runs.
    CRefPtr<IRefCount> held = object;
    return [=](IStructureSaver* saver) {
        saver->StartChunk(7);
        WriteInt(saver, 1, perSlot);
        WriteInt(saver, 2, slots);
        // A whole ring has perSlot * slots lists, 384 for 3 by 128. The number written is a
        // parameter of its own so that a case can write 383 or 385.
        for (int i = 0; i < lists; ++i) {
            if (i == 0 && held) {
                WriteList(saver, 3, held);
                continue;
            }
            saver->StartChunk(3);
            saver->FinishChunk();
        }
        saver->FinishChunk();
    };
}

CWriter Int(ChunkID id, int32_t value) {
    return [=](IStructureSaver* saver) { WriteInt(saver, id, value); };
}

CWriter Short(ChunkID id, int16_t value) {
    return [=](IStructureSaver* saver) {
        int16_t stored = value;
        saver->DataChunk(id, &stored, sizeof(stored));
    };
}

// Writes nothing, so the saved form lacks the chunk whose writer this replaces.
void LeaveOut(IStructureSaver* /*saver*/) {}

// The program's checksum lists: the mask and every list.
std::pair<uint16_t, std::vector<std::deque<uint32_t>>> CheckSumsNow() {
    const CCheckSumLists& lists = GetCheckSumLists();
    // The lists are copied, so later changes to the program's own do not reach the values a test
    // compares with.
    std::vector<std::deque<uint32_t>> all;
    for (int player = 0; player < lists.GetNumLists(); ++player)
        all.push_back(lists.GetList(player));
    return {lists.GetMask(), all};
}

CWriter Pending(IRefCount* object, int times = 1) {
    // Keeps the object alive for the writer as Ring does; a null stays null and is written as
    // such.
    CRefPtr<IRefCount> held = object;
    return [=](IStructureSaver* saver) { WriteList(saver, 26, held, times); };
}

// The most entries naming one command that a saved list may hold: what its
// count word holds beside the two references of the reading saver, short of
// what the program keeps free.
constexpr int MOST_NAMINGS = static_cast<int>(REF_FIELD_MAX - REF_KEPT_FREE) - 2;

void WriteMask(IStructureSaver* saver) {
    uint16_t mask = 0b111;
    saver->DataChunk(6, &mask, sizeof(mask));
}

// A whole saved form of three players, chunk by chunk in the order the
// reader takes them, with a command in the ring and a checksum pending:
// loading a checksum command restarts the program's checksum lists.
std::map<ChunkID, CWriter> WholeSave() {
    // The values have to fit each other: ring position 40 goes with segment 40, latency 14 with
    // block length 7, and the mask 0b111 with three players. Entries take two bytes in chunk 5 and
    // four in the other counted chunks. If this form were refused, the damaged cases would prove
    // nothing.
    return {
        {1, Int(1, 14)},
        {3, Int(3, 40)},
        {4, Int(4, 1)},
        {5, Counted(5, 128, 256)},
        {6, WriteMask},
        {7, Ring(3, 128, 3 * 128, PlayerOrder(1, 9))},
        {9, Int(9, 40)},
        {11, Counted(11, 16, 64)},
        {13, Counted(13, 16, 64)},
        {16, Int(16, 3)},
        {17, Int(17, 7)},
        {18, Counted(18, 128, 512)},
        {21, Counted(21, 16, 64)},
        {26, Pending(new CControlSumCheckCommand(0, 8))},
    };
}

// The whole form with chunk `id` written by `damage` instead.
Bytes Damaged(ChunkID id, const CWriter& damage) {
    return Save(
        [&](IStructureSaver* saver) {
            // The map runs through its keys in rising order, which gives the chunk order.
            // Replacing a writer keeps the chunk's place among the others.
            for (const auto& [chunk, write] : WholeSave())
                (chunk == id ? damage : write)(saver);
        },
        CommonFactoryWithScriptedManagers());
}

TEST(TransceiverSavingTest, DamagedCountsSizesAndForeignClassesAreRefusedAndTheGameGoesOnAsItWas) {
    // A case damages one chunk, so its refusal has one cause. Many stand just past a limit, such
    // as 17 where 16 are accepted or 129 where 128 are; others break the fit between two chunks,
    // such as ring position 41 at segment 40.
    const struct {
        const char* what;
        ChunkID id;
        CWriter write;
    } cases[] = {
        {"17 lists per slot", 7, Ring(17, 128, 17 * 128)},
        {"129 slots", 7, Ring(1, 129, 129)},
        {"a negative number of lists", 7, Ring(-1, 128, 0)},
        {"a list missing", 7, Ring(3, 128, 3 * 128 - 1)},
        {"a list too many", 7, Ring(3, 128, 3 * 128 + 1)},
        {"a ring size of two bytes", 7,
         [](IStructureSaver* saver) {
             saver->StartChunk(7);
             Short(1, 3)(saver);
             WriteInt(saver, 2, 128);
             saver->FinishChunk();
         }},
        {"a transceiver change in the ring", 7, Ring(3, 128, 3 * 128, new CChangeTransceiverCommand)},
        {"a transceiver in the pending list", 26, Pending(new CSinglePlayerTransceiver)},
        {"a null in the pending list", 26, Pending(nullptr)},
        {"one command named past what it can count", 26,
         Pending(new CControlSumCheckCommand(0, 8), MOST_NAMINGS + 1)},
        {"one command named past its count word", 26,
         Pending(new CControlSumCheckCommand(0, 8), static_cast<int>(REF_FIELD_MAX) + 1)},
        {"129 received masks", 5, Counted(5, 129, 258)},
        {"received masks beyond their bytes", 5, Counted(5, 4, 6)},
        {"received masks short of their bytes", 5, Counted(5, 4, 10)},
        {"a negative count", 11, Counted(11, -1, 0)},
        {"17 last-heard times", 11, Counted(11, 17, 68)},
        {"17 lag flags", 13, Counted(13, 17, 68)},
        {"129 last block segments", 18, Counted(18, 129, 516)},
        {"17 not-connected states", 21, Counted(21, 17, 68)},
        {"17 players in the map", 16, Int(16, 17)},
        {"ring position 128", 3, Int(3, 128)},
        {"ring position -1", 3, Int(3, -1)},
        {"ring position 41 at segment 40", 3, Int(3, 41)},
        {"segment 39 at ring position 40", 9, Int(9, 39)},
        {"block length 0", 17, Int(17, 0)},
        {"latency 128", 1, Int(1, 128)},
        {"latency 0", 1, Int(1, 0)},
        {"latency 3 with block length 7", 1, Int(1, 3)},
        {"latency 14 with block length 4", 17, Int(17, 4)},
        {"our player 16", 4, Int(4, 16)},
        {"our player -2", 4, Int(4, -2)},
        {"no latency", 1, LeaveOut},
        {"no ring position", 3, LeaveOut},
        {"no own player", 4, LeaveOut},
        {"no player mask", 6, LeaveOut},
        {"a player mask of four bytes", 6, Int(6, 0b111)},
        {"no segment counter", 9, LeaveOut},
        {"a segment counter of two bytes", 9, Short(9, 40)},
        {"no players in the map", 16, LeaveOut},
        {"no block length", 17, LeaveOut},
    };
    const std::unique_ptr<CLockStepGame> whole(NewGame());
    GetCheckSumLists().Append(2, 42);
    // No chunk has the id 0, so the null writer is never called and the form stays whole.
    ASSERT_EQ(Load(*whole, Damaged(0, nullptr)), 0);
    // An accepted load keeps the restart of the lists its checksum made.
    EXPECT_TRUE(GetCheckSumLists().GetList(2).empty());
    // The highest number of entries is accepted here, while the case with one more is refused,
    // which pins the limit from both sides.
    EXPECT_EQ(Load(*whole, Damaged(26, Pending(new CControlSumCheckCommand(0, 8), MOST_NAMINGS))), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<CLockStepGame> game(NewGame());
        // Ten segments and a waiting order give the game a state of its own, which a load that
        // stopped halfway would disturb.
        game->RunSegments(10);
        const SUnitOrder order = Order(7);
        game->pTransceiver->UnitCommand(&order);
        // A checksum waiting for the others' must outlive the refused load.
        GetCheckSumLists().Append(2, 42);
        const auto checkSums = CheckSumsNow();
        const Bytes before = SaveObject(game->pTransceiver);
        EXPECT_EQ(Load(*game, Damaged(c.id, c.write)), -1);
        // Equal bytes cover all that the transceiver saves. The checksum lists need the check that
        // follows, since reading a checksum command restarts them even if the load is refused
        // later.
        EXPECT_EQ(SaveObject(game->pTransceiver), before);
        EXPECT_EQ(CheckSumsNow(), checkSums);
        // The game must also still run after the refusal: 10 + 20 segments make 30.
        game->RunSegments(20);
        EXPECT_EQ(game->Segments(), 30);
    }
}

TEST(TransceiverSavingTest, AfterALoadADropByNameSparesTheLoadedOwnPlayerAndReachesTheOthers) {
    Bytes saved;
    {
        // We were player 1.
        const std::unique_ptr<CLockStepGame> game(NewGame());
        saved = SaveObject(game->pTransceiver);
    }
    const struct {
        const wchar_t* name;
        uint16_t mask;
        Lines told;
    } cases[] = {
        {L"P1", 0b111, {}},
        {L"P0", 0b110, {"DropPlayer 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        // This game starts as player 0 and the saved one was player 1. After the load P1 is
        // therefore the one to spare, and P0, our own number before it, can be dropped.
        CLockStepGame game(PlayersOf(3, 0));
        game.Start();
        ASSERT_EQ(Load(game, saved), 0);
        game.pTransceiver->DropPlayerByName(c.name);
        // Dropping player 0 clears bit 0 of the mask, so 0b111 becomes 0b110.
        EXPECT_EQ(game.pTransceiver->GetLockStep().players.playerMask, c.mask);
        EXPECT_EQ(game.pManager->vCalls, c.told);
    }
}

}  // namespace
