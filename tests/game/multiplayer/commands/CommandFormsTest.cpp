// The binary form of the AI-logic commands, as other machines send it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/multiplayer/commands/ControlSumCheckCommand.h"
#include "game/multiplayer/commands/DropPlayerCommand.h"
#include "game/multiplayer/commands/GroupCommand.h"
#include "game/multiplayer/commands/RegisterGroupCommand.h"
#include "game/multiplayer/commands/ShowAreasCommand.h"
#include "game/multiplayer/commands/UnitCommand.h"
#include "game/multiplayer/commands/UnregisterGroupCommand.h"
#include "tests/game/multiplayer/commands/CommandTestSupport.h"
#include "tests/support/HeapMeter.h"

namespace NCommandTest {
namespace {

// Test logics know the target unit by this identifier. It travels as the bytes 9, 0, 0, 0 in a
// group command and is missing from a unit command.
constexpr int TARGET_ID = 9;

// One command and its exact bytes, type byte first. The maker gets a logic because an order's
// target must be added to it first: the group command sends the identifier which that logic gives
// for the object.
struct SGolden {
    const char* name;
    std::function<CRefPtr<IAILogicCommand>(CRecordingAILogic&)> make;
    Bytes bytes;
};

// Integers are little-endian and floats are IEEE 754 in the same byte order, so 1.0f (0x3F800000)
// is written 00 00 80 3F. Changing a byte here means that machines with the old form no longer
// understand the command.
std::vector<SGolden> GoldenForms() {
    return {
        {"register group",
         [](CRecordingAILogic&) {
             // The negative identifier shows that all 32 bits travel: -2 becomes FE FF FF FF.
             // Before the identifiers come the group in two bytes (0x1234 as 34 12) and the count
             // in four.
             const int32_t units[] = {7, -2};
             return CRefPtr<IAILogicCommand>(new CRegisterGroupCommand(units, 2, 0x1234));
         },
         {16, 0x34, 0x12, 2, 0, 0, 0, 7, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}},
        {"register group without units",
         [](CRecordingAILogic&) {
             return CRefPtr<IAILogicCommand>(new CRegisterGroupCommand(nullptr, 0, 3));
         },
         {16, 3, 0, 0, 0, 0, 0}},
        {"unregister group keeps the low 16 bits",
         [](CRecordingAILogic&) { return CRefPtr<IAILogicCommand>(new CUnregisterGroupCommand(0x12345)); },
         {17, 0x45, 0x23}},
        {"group command sends its target twice",
         [](CRecordingAILogic& logic) {
             // The code 0x10029 is cut to its low 16 bits, 29 00. From-explosion is bit 0x02 of
             // the flags byte and from-AI is bit 0x01, so this order sends 02.
             const SUnitOrder order =
                 MakeOrder(0x10029, 1.0f, -2.5f, 0.5f, true, false, logic.AddUnit(TARGET_ID));
             return CRefPtr<IAILogicCommand>(new CGroupCommand(order, 0x0102, true, &logic));
         },
         {18,   0x29, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0xC0, 0x00, 0x00, 0x00,
          0x3F, 0x02, 0x02, 0x01, 0x09, 0x00, 0x00, 0x00, 0x01, 0x09, 0x00, 0x00, 0x00}},
        {"group command without a target",
         [](CRecordingAILogic& logic) {
             // A default order is not all zeros: both coordinates are -1.0f (00 00 80 BF) and the
             // from-AI flag is set. The absent target travels as identifier 0 in both places.
             return CRefPtr<IAILogicCommand>(new CGroupCommand(SUnitOrder{}, 4, false, &logic));
         },
         {18, 0,    0, 0x00, 0x00, 0x80, 0xBF, 0x00, 0x00, 0x80, 0xBF, 0, 0, 0,
          0,  0x01, 4, 0,    0,    0,    0,    0,    0,    0,    0,    0, 0}},
        {"unit command",
         [](CRecordingAILogic& logic) {
             // Both flags are set and a target is given, yet the flags byte is 01 and no 9
             // appears: this form carries from-AI alone and has no place for a target.
             const SUnitOrder order =
                 MakeOrder(0x1ABCD, 3.0f, 4.0f, 2.0f, true, true, logic.AddUnit(TARGET_ID));
             return CRefPtr<IAILogicCommand>(new CUnitCommand(order, 5, 3));
         },
         {19,   0xCD, 0xAB, 0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x80, 0x40,
          0x00, 0x00, 0x00, 0x40, 0x01, 0x05, 0x00, 0x03, 0x00, 0x00, 0x00}},
        {"checksum",
         [](CRecordingAILogic&) {
             return CRefPtr<IAILogicCommand>(new CControlSumCheckCommand(2, 0xDEADBEEF));
         },
         {21, 2, 0, 0, 0, 0xEF, 0xBE, 0xAD, 0xDE}},
        {"drop player",
         [](CRecordingAILogic&) { return CRefPtr<IAILogicCommand>(new CDropPlayerCommand(4)); },
         {22, 4, 0, 0, 0}},
    };
}

// Writing is checked against fixed bytes, and reading by writing the received command again. The
// second write has no logic to ask, so a received group command must keep the target's identifiers
// themselves.
TEST(CommandFormsTest, EachTypeWritesItsGoldenBytesAndReadsThemBack) {
    for (const SGolden& golden : GoldenForms()) {
        SCOPED_TRACE(golden.name);
        CRecordingAILogic logic;
        EXPECT_EQ(WireBytes(golden.make(logic)), golden.bytes);
        CRefPtr<IAILogicCommand> received = Receive(golden.bytes);
        ASSERT_NE(received, nullptr);
        EXPECT_EQ(WireBytes(received), golden.bytes);
    }
}

TEST(CommandFormsTest, TheBodySizesAreThoseOfTheFormat) {
    CRecordingAILogic logic;
    CRefPtr<IAILogicCommand> group = new CGroupCommand(SUnitOrder{}, 1, false, &logic);
    CRefPtr<IAILogicCommand> unit = new CUnitCommand(SUnitOrder{}, 1, 0);
    // The group body is 2 (code) + 12 (three floats) + 1 (flags) + 2 (group) + 4 (target) + 1
    // (queue) + 4 (target again) = 26. The unit body shares the first 17 bytes and adds a 4-byte
    // player, giving 21.
    EXPECT_EQ(WireBytes(group).size(), 1u + 26u);
    EXPECT_EQ(WireBytes(unit).size(), 1u + 21u);
}

// Write leaves the stream empty, without even a type byte. Read reports success but must consume
// nothing, hence the position is still 0 with three bytes on offer.
TEST(CommandFormsTest, ShowAreasHasNoBinaryForm) {
    CRefPtr<IAILogicCommand> command = new CShowAreasCommand(1, 2, true);
    EXPECT_TRUE(WireBytes(command).empty());
    CRefPtr<IDataStream> body = MemoryStream(Bytes{1, 2, 3});
    EXPECT_TRUE(command->Read(body));
    EXPECT_EQ(body->GetPos(), 0);
}

// Only the types of the six sent classes make a command; a receiver stops at any other.
TEST(CommandFormsTest, OnlyTheSixTypesMakeACommand) {
    const std::vector<int> known = {16, 17, 18, 19, 21, 22};
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int type = 0; type < 256; ++type) {
        CRefPtr<IAILogicCommand> command = CreateCommandOfType(static_cast<uint8_t>(type));
        EXPECT_EQ(command != nullptr, std::find(known.begin(), known.end(), type) != known.end()) << type;
    }
}

// Every body cut short is refused and changes nothing of the command reading it.
TEST(CommandFormsTest, EveryShortBodyIsRefusedAndChangesNothing) {
    for (const SGolden& golden : GoldenForms()) {
        // Length counts the type byte, so it starts at 1 (an empty body) and stops one byte before
        // the full form.
        for (size_t length = 1; length < golden.bytes.size(); ++length) {
            SCOPED_TRACE(std::string(golden.name) + ", " + std::to_string(length - 1) + " body bytes");
            EXPECT_EQ(Receive(Bytes(golden.bytes.begin(), golden.bytes.begin() + static_cast<long>(length))),
                      nullptr);
            // Read over a command that holds other values leaves them all.
            CRecordingAILogic logic;
            CRefPtr<IAILogicCommand> command = golden.make(logic);
            const Bytes before = WireBytes(command);
            CRefPtr<IDataStream> body = MemoryStream(golden.bytes.data() + 1, length - 1);
            EXPECT_FALSE(command->Read(body));
            EXPECT_EQ(WireBytes(command), before);
        }
    }
}

TEST(CommandFormsTest, ARegisterCountTheBodyCannotHoldIsRefused) {
    struct SCase {
        const char* name;
        Bytes bytes;
        bool accepted;
    };
    // The count is a signed 32-bit number that must be at least 0 and fit the bytes left. A count
    // of 3 needs 12 bytes and gets 8; a count of 1 gets two of its four. Surplus bytes are no
    // reason to refuse.
    const SCase cases[] = {
        {"count beyond the stream", {16, 1, 0, 0xFF, 0xFF, 0xFF, 0x7F, 7, 0, 0, 0}, false},
        {"negative count", {16, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0}, false},
        {"one identifier short", {16, 1, 0, 3, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0}, false},
        {"part of an identifier", {16, 1, 0, 1, 0, 0, 0, 7, 0, 0}, false},
        {"bytes beyond the count stay unread", {16, 1, 0, 1, 0, 0, 0, 7, 0, 0, 0, 12}, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Refusal has to come before memory is reserved. A count of 0x7FFFFFFF would ask for about
        // 8 GB of identifiers, while the largest block seen from here on must stay under 4096
        // bytes.
        CHeapMeter meter;
        EXPECT_EQ(Receive(c.bytes) != nullptr, c.accepted);
        if (CHeapMeter::IsAvailable()) {
            EXPECT_LT(meter.Largest(), 4096u);
        }
    }
}

TEST(CommandFormsTest, AGroupCommandReadsItsFieldsAsTheyTravel) {
    // Flags byte 3 (both flags), place-to-queue byte 0x7F, target identifiers 5 then 9.
    const Bytes bytes = {18,   0xCD, 0xAB, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40,
                         0x40, 0x03, 0x07, 0x00, 0x05, 0x00, 0x00, 0x00, 0x7F, 0x09, 0x00, 0x00, 0x00};
    CRefPtr<IAILogicCommand> command = Receive(bytes);
    ASSERT_NE(command, nullptr);
    // Both identifiers belong to known units, so the recorded target tells which one was used: the
    // last, 9, not the earlier 5. Any non-zero queue byte, such as 0x7F, counts as true.
    CRecordingAILogic logic;
    logic.AddUnit(5);
    logic.AddUnit(TARGET_ID);
    command->Execute(&logic);
    EXPECT_EQ(logic.vCalls,
              std::vector<std::string>{
                  "GroupCommand {0xabcd (1, 2) target 9 explosion 1 number 3 ai 1} group 7 queue 1"});
}

// Target and from-explosion do not travel with a unit command.
TEST(CommandFormsTest, AUnitCommandFromTheWireHasNoTargetAndNoExplosion) {
    CRecordingAILogic sender;
    const SUnitOrder order = MakeOrder(0x12, 3.0f, 4.0f, 2.0f, true, false, sender.AddUnit(TARGET_ID));
    CRefPtr<IAILogicCommand> sent = new CUnitCommand(order, 5, 1);
    CRefPtr<IAILogicCommand> received = Receive(WireBytes(sent));
    ASSERT_NE(received, nullptr);
    CRecordingAILogic logic;
    // The receiver knows unit 9 too, so "target 0" in the record comes from the form not carrying
    // it, not from a failed lookup.
    logic.AddUnit(TARGET_ID);
    received->Execute(&logic);
    EXPECT_EQ(logic.vCalls,
              std::vector<std::string>{
                  "UnitCommand {0x12 (3, 4) target 0 explosion 0 number 2 ai 0} group 5 player 1"});
}

}  // namespace
}  // namespace NCommandTest
