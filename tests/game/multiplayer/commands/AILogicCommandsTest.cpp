// The AI-logic commands: what each does to the AI logic, and its saved-game
// and replay forms.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/multiplayer/commands/CheckSumLists.h"
#include "game/multiplayer/commands/ControlSumCheckCommand.h"
#include "game/multiplayer/commands/DropPlayerCommand.h"
#include "game/multiplayer/commands/GroupCommand.h"
#include "game/multiplayer/commands/RegisterGroupCommand.h"
#include "game/multiplayer/commands/ShowAreasCommand.h"
#include "game/multiplayer/commands/UnitCommand.h"
#include "game/multiplayer/commands/UnregisterGroupCommand.h"
#include "kavio/services/ConsoleBuffer.h"
#include "outside/ailogic/AILogic.h"
#include "tests/game/multiplayer/commands/CommandTestSupport.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace NCommandTest {
namespace {

constexpr int FEEDBACK_CHANNEL = 2;
constexpr uint32_t RED = 0xFFFF0000;

// One row for each command class. make receives the logic because some commands need objects in it
// first; executed is the text the recording logic should log, and is empty for a command that
// makes no call on it.
struct SCommandCase {
    const char* name;
    int classID;
    std::function<CRefPtr<IAILogicCommand>(CRecordingAILogic&)> make;
    std::string executed;
};

// The seven rows match the seven classes that CreateOfClass can make. Each call of make builds a
// new command, so one test cannot change the commands of another.
std::vector<SCommandCase> Commands() {
    return {
        {"register group", CLASS_ID_REGISTER_GROUP_COMMAND,
         [](CRecordingAILogic& logic) {
             logic.AddUnit(7);
             logic.AddUnit(8);
             // The order 8, 7 differs from the order in which the units were added, so sorting
             // them would show. Group 0xBEEF is logged in decimal as 48879; the next row's 0x10003
             // is logged as 3, since only the low sixteen bits are kept.
             const int32_t units[] = {8, 7};
             return CRefPtr<IAILogicCommand>(new CRegisterGroupCommand(units, 2, 0xBEEF));
         },
         "RegisterGroup 48879: 8 7"},
        {"unregister group", CLASS_ID_UNREGISTER_GROUP_COMMAND,
         [](CRecordingAILogic&) { return CRefPtr<IAILogicCommand>(new CUnregisterGroupCommand(0x10003)); },
         "UnregisterGroup 3"},
        {"group command", CLASS_ID_GROUP_COMMAND,
         [](CRecordingAILogic& logic) {
             // The logic is passed to the constructor as well, so that the target object can be
             // turned into its identifier, 12. The flags here are explosion set and AI clear; the
             // unit command below has them the other way round, so swapped flags would show.
             const SUnitOrder order =
                 MakeOrder(0x70001, 10.5f, -3.25f, 0.75f, true, false, logic.AddUnit(12));
             return CRefPtr<IAILogicCommand>(new CGroupCommand(order, 6, true, &logic));
         },
         "GroupCommand {0x70001 (10.5, -3.25) target 12 explosion 1 number 0.75 ai 0} group 6 queue 1"},
        {"unit command", CLASS_ID_UNIT_COMMAND,
         [](CRecordingAILogic&) {
             // No target is given, which is logged as 0.
             return CRefPtr<IAILogicCommand>(
                 new CUnitCommand(MakeOrder(0x41, 1.0f, 2.0f, 0.0f, false, true), 9, 2));
         },
         "UnitCommand {0x41 (1, 2) target 0 explosion 0 number 0 ai 1} group 9 player 2"},
        {"show areas", CLASS_ID_SHOW_AREAS_COMMAND,
         [](CRecordingAILogic&) { return CRefPtr<IAILogicCommand>(new CShowAreasCommand(4, 3, true)); },
         "ShowAreas 4 3 1"},
        {"checksum", CLASS_ID_CONTROL_SUM_CHECK_COMMAND,
         [](CRecordingAILogic&) {
             // Its value goes to the shared checksum lists and not to the logic, so executed is
             // empty. The top bit of the value is set, so a form that loses bits or mixes up the
             // sign would show.
             return CRefPtr<IAILogicCommand>(new CControlSumCheckCommand(1, 0xFEDCBA98));
         },
         ""},
        {"drop player", CLASS_ID_DROP_PLAYER_COMMAND,
         [](CRecordingAILogic&) { return CRefPtr<IAILogicCommand>(new CDropPlayerCommand(3)); },
         "DropPlayer 3"},
    };
}

// Makes an empty command for a saved or replayed one to be read into. The default branch serves
// the drop command, so an id without a case of its own gives that class too.
CRefPtr<IAILogicCommand> CreateOfClass(int classID) {
    switch (classID) {
        case CLASS_ID_REGISTER_GROUP_COMMAND:
            return new CRegisterGroupCommand;
        case CLASS_ID_UNREGISTER_GROUP_COMMAND:
            return new CUnregisterGroupCommand;
        case CLASS_ID_GROUP_COMMAND:
            return new CGroupCommand;
        case CLASS_ID_UNIT_COMMAND:
            return new CUnitCommand;
        case CLASS_ID_SHOW_AREAS_COMMAND:
            return new CShowAreasCommand;
        case CLASS_ID_CONTROL_SUM_CHECK_COMMAND:
            return new CControlSumCheckCommand;
        default:
            return new CDropPlayerCommand;
    }
}

// The replay text also serves the tests as a way to compare the fields of two commands.
std::string Replay(IAILogicCommand* command) {
    return WriteTree([&](IDataTree* tree) { command->SerializeTree(tree); });
}

class AILogicCommandsTest : public ::testing::Test {
protected:
    // The slot makes this console the registered one, which is where the commands report. The
    // checksum lists are shared by the whole process, so they are set up anew for each test.
    AILogicCommandsTest() : pConsole(new CConsoleBuffer), oConsoleSlot(SINGLETON_CONSOLE_BUFFER, pConsole) {
        GetCheckSumLists().Reset(0xFFFF);
    }
    ~AILogicCommandsTest() override { GetCheckSumLists().Restart(0); }

    // Reads until the channel is empty, so a second call returns only what was reported since.
    // color starts at 0, so a line that came without its colour would fail the check.
    std::vector<std::string> Feedback() {
        std::vector<std::string> lines;
        uint32_t color = 0;
        while (const char* line = pConsole->Read(FEEDBACK_CHANNEL, &color)) {
            EXPECT_EQ(color, RED);
            lines.emplace_back(line);
        }
        return lines;
    }

    CRefPtr<CConsoleBuffer> pConsole;
    CRegistrySlot oConsoleSlot;
};

TEST_F(AILogicCommandsTest, EachCommandMakesItsOneCallOnTheAILogic) {
    for (const SCommandCase& c : Commands()) {
        SCOPED_TRACE(c.name);
        CRecordingAILogic logic;
        CRefPtr<IAILogicCommand> command = c.make(logic);
        command->Execute(&logic);
        // An empty executed stands for no calls at all, not for one call with an empty text.
        EXPECT_EQ(logic.vCalls, c.executed.empty() ? std::vector<std::string>{} : std::vector{c.executed});
    }
    // The checksum row ran once in the loop, so its player's list holds exactly that one value.
    EXPECT_EQ(GetCheckSumLists().GetList(1), std::deque<uint32_t>{0xFEDCBA98});
    EXPECT_TRUE(Feedback().empty());
}

TEST_F(AILogicCommandsTest, OnlyTheChecksumIsNotRecorded) {
    for (const SCommandCase& c : Commands()) {
        CRecordingAILogic logic;
        EXPECT_EQ(c.make(logic)->IsRecorded(), c.classID != CLASS_ID_CONTROL_SUM_CHECK_COMMAND) << c.name;
    }
}

TEST_F(AILogicCommandsTest, UnknownIdentifiersAreReportedAndTheCommandStillRuns) {
    CRecordingAILogic recorder;
    // The unknown identifier stands in the middle, so the result shows whether its place is kept.
    const int32_t units[] = {7, 99, 8};
    CRefPtr<IAILogicCommand> registerGroup = new CRegisterGroupCommand(units, 3, 2);
    const SUnitOrder order = MakeOrder(1, 5.0f, 6.0f, 0.0f, false, true, recorder.AddUnit(40));
    CRefPtr<IAILogicCommand> group = new CGroupCommand(order, 2, false, &recorder);

    // The commands were built against one logic and run on another, which has units 7 and 8 but
    // neither 99 nor 40.
    CRecordingAILogic logic;
    logic.AddUnit(7);
    logic.AddUnit(8);
    registerGroup->Execute(&logic);
    group->Execute(&logic);
    // An unknown unit is passed on as null and logged as 0 in its place, 7 0 8, so the list keeps
    // its length. The unknown target likewise becomes 0 and the rest of the order is unchanged.
    EXPECT_EQ(logic.vCalls,
              (std::vector<std::string>{
                  "RegisterGroup 2: 7 0 8",
                  "GroupCommand {0x1 (5, 6) target 0 explosion 0 number 0 ai 1} group 2 queue 0"}));
    EXPECT_EQ(Feedback(), (std::vector<std::string>{"Wrong id (99) passed, execute registergroup command",
                                                    "Wrong id (40) passed, execute group command"}));
}

// A group command keeps its target as an identifier only: the object is not
// held until the command runs.
TEST_F(AILogicCommandsTest, AGroupCommandHoldsItsTargetOnlyOnceItRuns) {
    CRecordingAILogic logic;
    IRefCount* target = logic.AddUnit(12);
    CRefPtr<IAILogicCommand> command =
        new CGroupCommand(MakeOrder(1, 0.0f, 0.0f, 0.0f, false, true, target), 1, false, &logic);
    // The one reference is the logic's own; building the command has added none.
    const uint32_t held = static_cast<CTestUnit*>(target)->GetRefCountWord();
    EXPECT_EQ(held, 1u);
    command->Execute(&logic);
    // The reference taken by Execute outlasts the call and is given back only when the command is
    // destroyed, which the next line brings about by dropping the last pointer to it.
    EXPECT_EQ(static_cast<CTestUnit*>(target)->GetRefCountWord(), held + 1);
    command = nullptr;
    EXPECT_EQ(static_cast<CTestUnit*>(target)->GetRefCountWord(), held);
}

TEST_F(AILogicCommandsTest, AChecksumGoesToItsPlayersListAndNowhereElse) {
    // 0 and 15 are the ends of the valid range; 16 and -1 lie just outside it. Execute gets a null
    // logic, which this command can take because it works on the shared lists alone.
    for (int player : {0, 15, 16, -1, 1000})
        CRefPtr<IAILogicCommand>(new CControlSumCheckCommand(player, static_cast<uint32_t>(player)))
            ->Execute(nullptr);
    CCheckSumLists& lists = GetCheckSumLists();
    ASSERT_EQ(lists.GetNumLists(), CHECK_SUM_PLAYERS);
    // All lists are checked, not just the two that were filled: a player of 16 wrapped round to 0
    // would leave a second value in list 0.
    for (int player = 0; player < CHECK_SUM_PLAYERS; ++player) {
        const std::deque<uint32_t> expected = player == 0 || player == 15
                                                  ? std::deque<uint32_t>{static_cast<uint32_t>(player)}
                                                  : std::deque<uint32_t>{};
        EXPECT_EQ(lists.GetList(player), expected) << player;
    }
}

TEST_F(AILogicCommandsTest, EachCommandRoundTripsThroughASavedGame) {
    for (const SCommandCase& c : Commands()) {
        SCOPED_TRACE(c.name);
        CRecordingAILogic logic;
        CRefPtr<IAILogicCommand> command = c.make(logic);
        const Bytes saved = Save([&](IStructureSaver* saver) { command->Serialize(saver); });
        CRefPtr<IAILogicCommand> restored = CreateOfClass(c.classID);
        // The same Serialize both saves and loads; the saver it is given decides which.
        restored->Serialize(Open(saved));
        // Compared in two forms, so a lost field would have to be missing from both the replay
        // text and the wire bytes to go unnoticed.
        EXPECT_EQ(Replay(restored), Replay(command));
        EXPECT_EQ(WireBytes(restored), WireBytes(command));
    }
}

TEST_F(AILogicCommandsTest, ARegisterCommandWithoutUnitsSavesNoIdentifiers) {
    CRefPtr<IAILogicCommand> command = new CRegisterGroupCommand(nullptr, 0, 5);
    const Bytes saved = Save([&](IStructureSaver* writer) { command->Serialize(writer); });
    CRefPtr<IStructureSaver> saver = Open(saved);
    // Chunk 2 of the command holds its units: inside it, chunk 1 is the count and chunk 2 the
    // identifiers. Without units the count is still written, but the identifiers' chunk is left
    // out.
    ASSERT_TRUE(saver->StartChunk(2));
    // Starts at -1 so that a read that stored nothing is not taken for a count of 0.
    int32_t count = -1;
    EXPECT_TRUE(saver->DataChunk(1, &count, sizeof(count)));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(saver->CountChunks(2), 0);

    // Read over a command that had units, it has none.
    const int32_t units[] = {1, 2};
    CRefPtr<IAILogicCommand> restored = new CRegisterGroupCommand(units, 2, 9);
    restored->Serialize(Open(saved));
    // After the leading 16 come the group, 5, in two bytes and the count, 0, in four, each low
    // byte first. Both the old group 9 and the two old units are gone.
    EXPECT_EQ(WireBytes(restored), (Bytes{16, 5, 0, 0, 0, 0, 0}));
}

// A damaged count never makes more identifiers than the chunk holds bytes for.
TEST_F(AILogicCommandsTest, ASavedUnitCountBeyondItsBytesIsNotTrusted) {
    // The count claims 0x7FFFFFFF identifiers but the chunk has four bytes, enough for one. The
    // command must come out with a count of 1 and the identifier 7.
    const Bytes saved = SavedStream(
        Concat({Chunk(1, {5, 0}), Chunk(2, Concat({Chunk(1, Int32(0x7FFFFFFF)), Chunk(2, Int32(7))}))}));
    CRefPtr<IAILogicCommand> command = new CRegisterGroupCommand;
    command->Serialize(Open(saved));
    EXPECT_EQ(WireBytes(command), (Bytes{16, 5, 0, 1, 0, 0, 0, 7, 0, 0, 0}));
}

TEST_F(AILogicCommandsTest, ASavedChecksumRestartsTheChecksumLists) {
    CRefPtr<IAILogicCommand> command = new CControlSumCheckCommand(1, 2);
    command->Execute(nullptr);
    const Bytes saved = Save([&](IStructureSaver* saver) { command->Serialize(saver); });
    // Run once more after the save, so list 1 holds two values when the saved command is read
    // back.
    command->Execute(nullptr);
    command->Serialize(Open(saved));
    CCheckSumLists& lists = GetCheckSumLists();
    ASSERT_EQ(lists.GetNumLists(), CHECK_SUM_PLAYERS);
    // One value was in the list at the time of the save, yet it comes back empty: loading restores
    // the number of lists, not their contents.
    EXPECT_TRUE(lists.GetList(1).empty());
    // A count from a damaged file keeps at most one list per player number.
    for (int32_t count : {-5, 17, 0x7FFFFFFF}) {
        // Chunk 3 holds the number of lists. -5 gives none, while 17 and 0x7FFFFFFF are both cut
        // down to CHECK_SUM_PLAYERS.
        const Bytes damaged = SavedStream(Chunk(3, Int32(count)));
        command->Serialize(Open(damaged));
        EXPECT_EQ(lists.GetNumLists(), count < 0 ? 0 : CHECK_SUM_PLAYERS) << count;
    }
}

TEST_F(AILogicCommandsTest, EachCommandRoundTripsThroughAReplay) {
    for (const SCommandCase& c : Commands()) {
        SCOPED_TRACE(c.name);
        CRecordingAILogic logic;
        CRefPtr<IAILogicCommand> command = c.make(logic);
        const std::string text = Replay(command);
        CRefPtr<IAILogicCommand> restored = CreateOfClass(c.classID);
        ReadTree(text, [&](IDataTree* tree) { restored->SerializeTree(tree); });
        // The numbers in the rows, such as 10.5 and -3.25, are exact in binary, so text that is
        // read and written again can be compared letter by letter.
        EXPECT_EQ(Replay(restored), text);
        EXPECT_EQ(WireBytes(restored), WireBytes(command));
    }
}

TEST_F(AILogicCommandsTest, ReplayKeysAreThoseOfTheFormat) {
    CRecordingAILogic logic;
    // The command word is written as its four bytes in hexadecimal, lowest first: 0x10029 becomes
    // 29000100.
    const SUnitOrder order = MakeOrder(0x10029, 1.5f, -2.0f, 0.25f, true, false, logic.AddUnit(12));
    CRefPtr<IAILogicCommand> group = new CGroupCommand(order, 6, true, &logic);
    const int32_t units[] = {7, 8};
    CRefPtr<IAILogicCommand> registerGroup = new CRegisterGroupCommand(units, 2, 3);
    CRefPtr<IAILogicCommand> drop = new CDropPlayerCommand(2);
    const std::string text = WriteTree([&](IDataTree* tree) {
        // Each command gets an item of its own, since its plain fields become attributes of the
        // chunk that is open around it.
        for (IAILogicCommand* command : {group.Get(), registerGroup.Get(), drop.Get()}) {
            tree->StartChunk("item");
            command->SerializeTree(tree);
            tree->FinishChunk();
        }
    });
    // Each text is looked for on its own, so the order of the items is not checked, but the order
    // of attributes within one text is. Several stop before the closing bracket and so allow
    // further attributes.
    for (const char* expected : {
             "<Name>GroupCommand</Name>",
             "<Command FromExplosionFlag=\"1\" NumberFlag=\"0.25\" FromAIFlag=\"0\">",
             "<Command>29000100</Command>",
             "<Position x=\"1.5\" y=\"-2\"",
             "TargetObjectID=\"12\" GroupID=\"6\" PlaceToQueueFlag=\"1\"",
             "<Name>RegisterGroup</Name>",
             "<item data=\"7\"",
             "<item data=\"8\"",
             "<item PlayerID=\"2\"",
         })
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// A replay's "Name" is not the command's: the class comes from the record around it.
TEST_F(AILogicCommandsTest, AReplaysNameIsReadAndIgnored) {
    // The first text gives the group as an element that is not a number, and reading it must
    // merely come through. The second gives it as an attribute.
    CRefPtr<IAILogicCommand> command = new CUnregisterGroupCommand;
    ReadTree("<base><Name>UnitCommand</Name><GroupID>x</GroupID></base>",
             [&](IDataTree* tree) { command->SerializeTree(tree); });
    ReadTree("<base GroupID=\"70000\"><Name>UnitCommand</Name></base>",
             [&](IDataTree* tree) { command->SerializeTree(tree); });
    // 70000 is 0x11170, of which the low sixteen bits, 0x1170, are kept: 0x70 and then 0x11 on the
    // wire.
    EXPECT_EQ(WireBytes(command), (Bytes{17, 0x70, 0x11}));
}

// The commands against the AI logic's stand-in: a group formed, ordered,
// dissolved and a player dropped, as a replay would run them.
TEST_F(AILogicCommandsTest, CommandsDriveTheStandInWorld) {
    CRefPtr<CAILogic> world = new CAILogic;
    const int first = world->AddUnit(0, {0.0f, 0.0f})->GetID();
    const int second = world->AddUnit(0, {3.0f, 0.0f})->GetID();
    CAIUnit* enemy = world->AddUnit(1, {0.0f, 6.0f});
    const int32_t units[] = {first, second, 77};
    // The order counts: the group command addresses group 5, which exists only once the first
    // command has run. The order's position is (0, 0), so any movement must come from its target.
    const std::vector<CRefPtr<IAILogicCommand>> commands = {
        new CRegisterGroupCommand(units, 3, 5),
        new CGroupCommand(MakeOrder(2, 0.0f, 0.0f, 0.0f, false, false, enemy), 5, false, world),
    };
    for (IAILogicCommand* command : commands)
        command->Execute(world);
    // Unit 77 does not exist, so it is reported and the group is formed from the two others.
    EXPECT_EQ(world->GetGroupUnits(5), (std::vector<int>{first, second}));
    EXPECT_EQ(Feedback(), std::vector<std::string>{"Wrong id (77) passed, execute registergroup command"});
    // Four segments are enough for the first unit to go from (0, 0) to the enemy's place at (0,
    // 6).
    for (int i = 0; i < 4; ++i)
        world->Segment();
    const CVec2 reached = static_cast<CAIUnit*>(world->GetObjectByID(first))->GetPosition();
    EXPECT_EQ(reached.x, 0.0f);
    EXPECT_EQ(reached.y, 6.0f);

    CRefPtr<IAILogicCommand>(new CUnregisterGroupCommand(5))->Execute(world);
    EXPECT_TRUE(world->GetGroupUnits(5).empty());
    // The group command is still in commands and holds its target since it ran, so the enemy's id
    // can be read below even after the world has given the unit up.
    CRefPtr<IAILogicCommand>(new CDropPlayerCommand(1))->Execute(world);
    EXPECT_EQ(world->GetObjectByID(enemy->GetID()), nullptr);
}

}  // namespace
}  // namespace NCommandTest
