/*
 * Drives CAILogic the way a game would: units are added for players, put into groups, given orders
 * and moved on by calls to Segment. The tests then look at positions, group lists and the
 * checksum, which has to agree between two logics given the same input. SMachine packs one such
 * game so that several can run side by side. The multiplayer tests follow the checksum further, to
 * a console channel and to a log file named by an environment variable.
 */
#include "outside/ailogic/AILogic.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/StringFormat.h"
#include "kavio/services/ConsoleBuffer.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TempFolder.h"

namespace {

// The game starts the sub-object through a pointer it holds no reference on,
// so the AI logic keeps it for its own life.
TEST(AILogicTest, SubObjectLivesWithTheAILogic) {
    CRefPtr<IAILogic> logic = new CAILogic;
    IAILogicPart* part = logic->GetSubObject();
    ASSERT_NE(part, nullptr);
    // The same pointer must come back on a second call, since the caller holds it without a
    // reference.
    EXPECT_EQ(logic->GetSubObject(), part);
    part->Init();
    EXPECT_EQ(part->IsValid(), 1);
}

}  // namespace

namespace {

SUnitOrder MoveTo(float x, float y, IRefCount* target = nullptr) {
    SUnitOrder order;
    order.Command = 1;
    order.Position = {x, y};
    order.Target = target;
    return order;
}

// One machine's game: two units of player 0 formed into a group and sent
// across the map, one unit of player 1 standing.
struct SMachine {
    CRefPtr<CAILogic> pLogic = new CAILogic;

    // The order of the calls matters: units have to exist before they are grouped, and the group
    // before it is commanded. Machines built with the same destination get exactly the same calls.
    explicit SMachine(float destinationX) {
        IRefCount* units[] = {pLogic->AddUnit(0, {0.0f, 0.0f}), pLogic->AddUnit(0, {1.0f, 1.0f})};
        pLogic->AddUnit(1, {20.0f, 0.0f});
        const GroupID group = static_cast<GroupID>(pLogic->GetNewGroupID());
        pLogic->RegisterGroup(units, 2, group);
        const SUnitOrder order = MoveTo(destinationX, 7.0f);
        pLogic->GroupCommand(&order, group, false);
    }
    void Run(int segments) {
        for (int i = 0; i < segments; ++i)
            pLogic->Segment();
    }
};

TEST(AILogicTest, UnitsWalkAFixedStepEachSegmentUntilTheyArrive) {
    CRefPtr<CAILogic> logic = new CAILogic;
    CAIUnit* unit = logic->AddUnit(0, {0.0f, 0.0f});
    IRefCount* units[] = {unit};
    logic->RegisterGroup(units, 1, 3);
    const SUnitOrder order = MoveTo(3.0f, 4.0f);
    logic->GroupCommand(&order, 3, false);
    logic->Segment();
    // The target is 5 away, and one segment covers 1.5 of it: 0.3 of the way, so (0.9, 1.2).
    EXPECT_FLOAT_EQ(unit->GetPosition().x, 0.9f);
    EXPECT_FLOAT_EQ(unit->GetPosition().y, 1.2f);
    // Four steps of 1.5 would make 6, more than the 5 to go, so the last step has to end on the
    // target itself. That is why the comparison below is exact.
    for (int i = 0; i < 3; ++i)
        logic->Segment();
    EXPECT_EQ(unit->GetPosition().x, 3.0f);
    EXPECT_EQ(unit->GetPosition().y, 4.0f);
    EXPECT_EQ(logic->GetSegmentCount(), 4);
}

TEST(AILogicTest, MachinesGivenTheSameOrdersAgreeOnTheirChecksum) {
    SMachine first(30.0f);
    SMachine second(30.0f);
    SMachine other(31.0f);
    first.Run(12);
    second.Run(12);
    other.Run(12);
    EXPECT_EQ(first.pLogic->GetCheckSum(), second.pLogic->GetCheckSum());
    EXPECT_NE(first.pLogic->GetCheckSum(), other.pLogic->GetCheckSum());
    // One segment more on the second machine alone is enough to set the checksums apart.
    second.Run(1);
    EXPECT_NE(first.pLogic->GetCheckSum(), second.pLogic->GetCheckSum());
    // An order that moves nobody still counts.
    const SUnitOrder order = MoveTo(1.0f, 1.0f);
    // Unit 40 was not added. After the run below both machines have done 13 segments, so this
    // order is the one difference between them.
    first.pLogic->UnitCommand(&order, 40, 1);
    first.Run(1);
    EXPECT_NE(first.pLogic->GetCheckSum(), second.pLogic->GetCheckSum());
}

TEST(AILogicTest, UnitsAreKnownByIdentifiersWhileTheyLive) {
    CRefPtr<CAILogic> logic = new CAILogic;
    CAIUnit* mine = logic->AddUnit(0, {0.0f, 0.0f});
    CAIUnit* theirs = logic->AddUnit(1, {5.0f, 0.0f});
    // A counted object that the logic did not hand out as a unit: it gets identifier 0, as does a
    // null entry.
    CRefPtr<IRefCount> stranger = new CAILogicService;
    SGroupUnit units[] = {{mine}, {theirs}, {stranger}, {nullptr}};
    logic->UnitsToIDs(units, 4);
    EXPECT_EQ(units[0].id, mine->GetID());
    EXPECT_EQ(units[1].id, theirs->GetID());
    EXPECT_EQ(units[2].id, 0);
    EXPECT_EQ(units[3].id, 0);
    EXPECT_EQ(logic->GetObjectByID(mine->GetID()), mine);

    IRefCount* group[] = {mine, theirs};
    logic->RegisterGroup(group, 2, 9);
    // Read before the drop, because the test holds no reference on this unit and must not use the
    // pointer afterwards.
    const int theirID = theirs->GetID();
    logic->DropPlayer(1);
    EXPECT_EQ(logic->GetObjectByID(theirID), nullptr);
    // Dropping player 1 also takes its unit out of the group it shared with player 0.
    EXPECT_EQ(logic->GetGroupUnits(9), std::vector<int>{mine->GetID()});
    logic->UnregisterGroup(9);
    EXPECT_TRUE(logic->GetGroupUnits(9).empty());
    EXPECT_EQ(mine->GetGroup(), 0);
}

// A unit belongs to one group at a time; group 0 is none.
TEST(AILogicTest, RegisteringMovesUnitsBetweenGroups) {
    CRefPtr<CAILogic> logic = new CAILogic;
    IRefCount* units[] = {logic->AddUnit(0, {0.0f, 0.0f}), logic->AddUnit(0, {1.0f, 0.0f})};
    logic->RegisterGroup(units, 2, 1);
    // Unit 2 moves from group 1 to group 2. Registering both under group 0 afterwards must leave
    // them where they are.
    logic->RegisterGroup(units + 1, 1, 2);
    logic->RegisterGroup(units, 2, 0);
    EXPECT_EQ(logic->GetGroupUnits(1), std::vector<int>{1});
    EXPECT_EQ(logic->GetGroupUnits(2), std::vector<int>{2});
    EXPECT_TRUE(logic->GetGroupUnits(0).empty());
    const SUnitOrder order = MoveTo(5.0f, 5.0f);
    // An order to group 0 reaches nobody, so the first unit stays at its start.
    logic->GroupCommand(&order, 0, false);
    logic->Segment();
    EXPECT_EQ(static_cast<CAIUnit*>(units[0])->GetPosition().x, 0.0f);
}

TEST(AILogicTest, GroupIdentifiersAreNeverZeroAndFitSixteenBits) {
    CRefPtr<CAILogic> logic = new CAILogic;
    int previous = 0;
    // 65538 rounds are more than the 65535 identifiers that sixteen bits hold besides zero, so the
    // count has to wrap and must skip 0 when it does. Only neighbours are compared, as older
    // identifiers may return.
    for (int i = 0; i < 0x10000 + 2; ++i) {
        const int id = logic->GetNewGroupID();
        ASSERT_GT(id, 0);
        ASSERT_LE(id, 0xFFFF);
        ASSERT_NE(id, previous);
        previous = id;
    }
}

}  // namespace

namespace {

// In a multiplayer game each segment's checksum goes to the channel the
// transceiver sends checksums from, as an unsigned decimal number.
TEST(AILogicTest, InMultiplayerEachSegmentReportsItsChecksum) {
    constexpr int CHECK_SUM_CHANNEL = 7;
    CRefPtr<CConsoleBuffer> console = new CConsoleBuffer;
    CRegistrySlot slot(SINGLETON_CONSOLE_BUFFER, console);
    CRefPtr<CAILogic> logic = new CAILogic;
    logic->AddUnit(0, {0.0f, 0.0f});
    logic->Segment();
    // Outside multiplayer the segment above leaves the channel empty, which Read reports as null.
    EXPECT_EQ(console->Read(CHECK_SUM_CHANNEL, nullptr), nullptr);
    logic->SetMultiplayerMode(1);
    std::vector<std::string> expected;
    for (int i = 0; i < 2; ++i) {
        logic->Segment();
        // Taken after the segment, so the line sent must hold the checksum as it stands once that
        // segment is done.
        expected.push_back(std::to_string(logic->GetCheckSum()));
    }
    std::vector<std::string> lines;
    while (const char* line = console->Read(CHECK_SUM_CHANNEL, nullptr))
        lines.emplace_back(line);
    EXPECT_EQ(lines, expected);
}

TEST(AILogicTest, TwoMachinesAgreeWhateverTheirLocalPlayerAndLogTheirChecksumsWhenAsked) {
    const CTempFolder folder;
    const std::string logName = (folder.Path() / "checksums.txt").string();
    ::setenv("OSTENVAL_CHECKSUM_LOG", logName.c_str(), 1);
    CRefPtr<CAILogic> machines[] = {new CAILogic, new CAILogic};
    for (int we = 0; we < 2; ++we) {
        machines[we]->SetNumPlayers(2);
        machines[we]->SetLocalPlayer(we, we);
        machines[we]->SetMultiplayerMode(1);
        machines[we]->AddUnit(0, {1.0f, 2.0f});
    }
    machines[0]->Segment();
    machines[0]->Segment();
    ::unsetenv("OSTENVAL_CHECKSUM_LOG");
    // The variable is gone by now, so these segments add nothing to the log, and the two lines
    // expected below are those of the first machine. Logging must not change the checksum either.
    machines[1]->Segment();
    machines[1]->Segment();
    EXPECT_EQ(machines[0]->GetCheckSum(), machines[1]->GetCheckSum());

    // The first machine is still alive here, so its lines have to be in the file without waiting
    // for its end.
    std::ifstream log(logName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], FormatString("1 %u", machines[0]->GetCheckSum()));
    // Lines count segments from 0. Only the start is compared, since the checksum after the first
    // segment was not kept.
    EXPECT_EQ(lines[0].rfind("0 ", 0), 0u);
}

}  // namespace
