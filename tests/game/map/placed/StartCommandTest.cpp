/*
 * Checks start commands in the binary and the XML form, alone and in lists. Two helpers with the
 * same signature send a list through one form each, so a single loop can compare both. The other
 * tests pin the XML text, the chunk layout and the values given to fields that the input leaves
 * out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/map/placed/StartCommand.h"
#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"
#include "tests/support/RecordTrees.h"
#include "tests/support/SaverTestSupport.h"

namespace {

// The map's chunk of the list.
constexpr ChunkID COMMANDS_CHUNK = 14;

// Type 9 and ID 0 are also what a new command holds, so tests that need to see those two change
// set other values. The remaining fields differ from the defaults.
SStartCommand Example() {
    SStartCommand command;
    command.Type = 9;
    command.Units = {12, 13};
    command.ID = 0;
    command.Pos = {100.0f, 200.0f};
    command.Exp = true;
    command.Number = 1.5f;
    return command;
}

// Takes the read command first and the expected one second. The label names the form and the index
// in the failure message.
void ExpectSameCommand(const SStartCommand& got, const SStartCommand& want, const std::string& what) {
    EXPECT_EQ(got.Type, want.Type) << what;
    EXPECT_EQ(got.Units, want.Units) << what;
    EXPECT_EQ(got.ID, want.ID) << what;
    EXPECT_EQ(got.Pos.x, want.Pos.x) << what;
    EXPECT_EQ(got.Pos.y, want.Pos.y) << what;
    EXPECT_EQ(got.Exp, want.Exp) << what;
    EXPECT_EQ(got.Number, want.Number) << what;
}

// The list is taken by non-const reference because the function that writes it is also the one
// that reads. The result starts with one default command, which must be replaced.
std::vector<SStartCommand> CommandsThroughSaver(std::vector<SStartCommand>& commands) {
    const Bytes bytes =
        Save([&](IStructureSaver* saver) { SerializeRecordVector(saver, COMMANDS_CHUNK, commands); });
    std::vector<SStartCommand> read(1);
    SerializeRecordVector(Open(bytes), COMMANDS_CHUNK, read);
    return read;
}

// The counterpart for XML, with the same signature so that both fit one table of function
// pointers.
std::vector<SStartCommand> CommandsThroughTree(std::vector<SStartCommand>& commands) {
    const std::string text =
        WriteTree([&](IDataTree* tree) { SerializeTreeRecordVector(tree, "StartCommands", commands); });
    std::vector<SStartCommand> read(1);
    ReadTree(text, [&](IDataTree* tree) { SerializeTreeRecordVector(tree, "StartCommands", read); });
    return read;
}

TEST(StartCommandTest, CommandsRoundTripInBothForms) {
    std::vector<SStartCommand> commands = {Example(), SStartCommand{}, Example()};
    // Four different bytes with the top bit set reveal a swapped byte order or a signed
    // conversion.
    commands[1].Type = 0xA1B2C3D4;
    commands[1].ID = 77;
    commands[1].Pos = {-0.25f, 3.0f};
    commands[1].Number = -8.0f;
    // A list longer than in the first command shows that each command keeps its own count.
    commands[2].Units = {1, 2, 3, 4, 5};
    commands[2].Exp = false;
    using Through = std::vector<SStartCommand> (*)(std::vector<SStartCommand>&);
    const struct {
        const char* name;
        Through through;
    } forms[] = {{"binary", CommandsThroughSaver}, {"XML", CommandsThroughTree}};
    for (const auto& [name, through] : forms) {
        const std::vector<SStartCommand> read = through(commands);
        ASSERT_EQ(read.size(), commands.size()) << name;
        for (size_t i = 0; i < commands.size(); ++i)
            ExpectSameCommand(read[i], commands[i], std::string(name) + " command " + std::to_string(i));
    }
}

TEST(StartCommandTest, TheXMLFormHoldsTheTypeAsItsFourBytesInHexadecimal) {
    SStartCommand command = Example();
    // The type is written lowest byte first, so 9 becomes 09000000 and not 00000009.
    const std::string text = WriteRecordText(command, "item");
    for (const char* part : {"<item ID=\"0\" Exp=\"1\" Number=\"1.5\">", "<Type>09000000</Type>",
                             "<Units><item data=\"12\"", "<item data=\"13\"", "<Pos x=\"100\" y=\"200\""})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    // Child elements follow the order type, units, position, while the plain numbers are
    // attributes of the item.
    EXPECT_LT(text.find("<Type>"), text.find("<Units>")) << text;
    EXPECT_LT(text.find("<Units>"), text.find("<Pos")) << text;

    const struct {
        const char* element;
        uint32_t type;
    } cases[] = {
        {"", 9},  // a new element's default
        {"<Type>0a000000</Type>", 10},
        {"<Type>D4C3B2A1</Type>", 0xA1B2C3D4},
    };
    // Digits are accepted in either case. D4C3B2A1 is read byte by byte as D4, C3, B2, A1 from the
    // lowest up, giving 0xA1B2C3D4. Without the element the default 9 stays.
    for (const auto& c : cases) {
        SStartCommand read;
        ReadRecordText(
            read, std::string("<?xml version=\"1.0\"?><base><item>") + c.element + "</item></base>", "item");
        EXPECT_EQ(read.Type, c.type) << c.element;
    }
}

// Numbers a chunk leaves out read as 0 in the binary form, not as the
// defaults of a new command; a missing list keeps its LinkIDs.
TEST(StartCommandTest, MissingBinaryNumbersReadAsZero) {
    std::vector<SStartCommand> commands;
    // The list holds one element with an empty body. The command is still created, and its default
    // type 9 is overwritten with 0.
    SerializeRecordVector(Open(SavedStream(Chunk(COMMANDS_CHUNK, Chunk(1, {})))), COMMANDS_CHUNK, commands);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].Type, 0u);
    EXPECT_TRUE(commands[0].Units.empty());

    SStartCommand command = Example();
    // Only chunks 3 and 5 are present, so ID becomes 5 and the byte 2 sets the flag. The other
    // numbers of the example drop to 0, while the units stay because their chunk is absent.
    SerializeRecord(Open(SavedStream(Chunk(1, Concat({Chunk(3, Int32(5)), Chunk(5, {2})})))), 1, command);
    EXPECT_EQ(command.Type, 0u);
    EXPECT_EQ(command.Units, (std::vector<int32_t>{12, 13}));
    EXPECT_EQ(command.ID, 5);
    EXPECT_EQ(command.Pos.x, 0.0f);
    EXPECT_EQ(command.Pos.y, 0.0f);
    EXPECT_TRUE(command.Exp);  // any byte but 0
    EXPECT_EQ(command.Number, 0.0f);
}

TEST(StartCommandTest, TheBinaryFormLaysTheChunksOutInNumberOrder) {
    std::vector<SStartCommand> commands = {Example(), SStartCommand{}};
    // The units in chunk 2 nest a count and a block, and the position is one block of two floats.
    // The flag takes one byte.
    const Bytes first = Concat(
        {Chunk(1, Int32(9)), Chunk(2, Concat({Chunk(1, Int32(2)), Chunk(2, Concat({Int32(12), Int32(13)}))})),
         Chunk(3, Int32(0)), Chunk(4, FloatBytes({100, 200})), Chunk(5, {1}), Chunk(6, FloatBytes({1.5f}))});
    // An empty list of LinkIDs is its count alone.
    const Bytes second = Concat({Chunk(1, Int32(9)), Chunk(2, Chunk(1, Int32(0))), Chunk(3, Int32(0)),
                                 Chunk(4, FloatBytes({0, 0})), Chunk(5, {0}), Chunk(6, FloatBytes({0}))});
    const Bytes saved =
        Save([&](IStructureSaver* saver) { SerializeRecordVector(saver, COMMANDS_CHUNK, commands); });
    EXPECT_EQ(saved, SavedStream(Chunk(COMMANDS_CHUNK, Concat({Chunk(1, first), Chunk(1, second)}))));
    std::vector<SStartCommand> read;
    SerializeRecordVector(Open(saved), COMMANDS_CHUNK, read);
    // The second command must come back with an empty list although its units chunk has a count
    // and no block.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(read[1].Units.empty());
}

}  // namespace
