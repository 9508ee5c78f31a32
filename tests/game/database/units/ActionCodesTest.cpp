/*
 * Checks the translation of a unit's action bits into a 64-bit command mask of two 32-bit words.
 * Expected masks come from a hand-written table of pairs and from MaskOf, which does not use the
 * code under test, so an error in the conversion cannot hide in the expectation. The remaining
 * tests cover the limits: the bit count, the bytes actually present and command bits outside the
 * mask.
 */
#include "game/database/units/ActionCodes.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "tests/game/database/units/CommandMasks.h"

namespace {

// Several actions may share a command: 1 and 2 both give command 2.
struct SPair {
    int action;
    int command;
};

// Action bit -> command bit, for every action that has a command.
const std::vector<SPair> PAIRS = {
    {0, 1},   {1, 2},   {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 4},   {7, 5},   {8, 6},
    {9, 63},  {10, 11}, {50, 17}, {19, 30}, {20, 31}, {21, 32}, {22, 33}, {36, 35}, {11, 20},
    {12, 22}, {13, 9},  {14, 10}, {15, 12}, {16, 13}, {17, 7},  {18, 8},  {23, 27}, {43, 36},
    {24, 26}, {26, 23}, {27, 24}, {33, 29}, {47, 25}, {48, 28}, {29, 34}, {31, 41}, {32, 42},
    {34, 61}, {35, 62}, {39, 14}, {45, 16}, {46, 15}, {54, 37}, {55, 18}, {56, 19},
};

// A bit array of `count` bits as a unit record keeps it: count / 8 + 1 bytes.
std::vector<uint8_t> BitArray(int count, const std::vector<int>& setBits) {
    // One byte more than needed when the count divides by 8: 128 bits take 17 bytes, and 0 bits
    // still take one.
    std::vector<uint8_t> bytes(count / 8 + 1);
    for (int bit : setBits)
        bytes[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
    return bytes;
}

CommandMask Convert(int count, const std::vector<uint8_t>& bytes) {
    // Starts with every bit set, so a conversion that only added bits to the mask it was given
    // would show.
    CommandMask mask = {0xFFFFFFFFu, 0xFFFFFFFFu};
    ActionsToCommandMask(count, bytes, mask);
    return mask;
}

TEST(ActionCodesTest, EachActionSetsItsCommandBit) {
    ASSERT_EQ(PAIRS.size(), 44u);
    for (const SPair& pair : PAIRS) {
        SCOPED_TRACE(pair.action);
        std::vector<int> expected = {pair.command};
        // Command 20 comes from action 11 alone, and that action sets command 21 as well. The pair
        // table has room for one command an action, so the second is added here.
        if (pair.command == 20)
            expected.push_back(21);
        EXPECT_EQ(Convert(128, BitArray(128, {pair.action})), MaskOf(expected));
    }
}

TEST(ActionCodesTest, ActionsWithoutCommandSetNothing) {
    // The gaps below 57 are all listed; from there on a few samples stand for the rest.
    for (int action : {25, 28, 30, 37, 38, 40, 41, 42, 44, 49, 51, 52, 53, 57, 63, 64, 100, 127}) {
        SCOPED_TRACE(action);
        EXPECT_EQ(Convert(128, BitArray(128, {action})), CommandMask{});
    }
}

TEST(ActionCodesTest, KnownMasks) {
    // Commands 20 and 21 together are 0x00300000. Command 63 is the top bit of the second word,
    // and actions 1 and 2 meet in the single bit 0x4.
    EXPECT_EQ(Convert(128, BitArray(128, {11})), (CommandMask{0x00300000u, 0}));
    EXPECT_EQ(Convert(128, BitArray(128, {9})), (CommandMask{0, 0x80000000u}));
    EXPECT_EQ(Convert(128, BitArray(128, {1, 2})), (CommandMask{0x4u, 0}));
    EXPECT_EQ(Convert(0, BitArray(0, {})), CommandMask{});
}

TEST(ActionCodesTest, EveryActionSetGivesEveryCommandBit) {
    std::vector<int> all;
    for (int action = 0; action < 128; ++action)
        all.push_back(action);
    // Command 21 has no pair of its own in the table. Commands that occur twice do no harm, as
    // MaskOf joins bits with OR.
    std::vector<int> expected = {21};
    for (const SPair& pair : PAIRS)
        expected.push_back(pair.command);
    EXPECT_EQ(Convert(128, BitArray(128, all)), MaskOf(expected));
}

// A bit must pass both limits. Bit 9 is ignored at a count of 9 and read at 10; a count of 1000
// over one byte reads that byte and stops; negative counts read nothing.
TEST(ActionCodesTest, OnlyBitsBelowTheCountAndInsideTheBytesCount) {
    struct SCase {
        int count;
        std::vector<uint8_t> bytes;
        CommandMask expected;
    };
    const std::vector<uint8_t> bit9 = BitArray(16, {9});
    const SCase cases[] = {
        {9, bit9, {}},       {10, bit9, {0, 0x80000000u}},      {-1, bit9, {}},
        {INT_MIN, bit9, {}}, {INT_MAX, bit9, {0, 0x80000000u}}, {1000, {0x01}, {0x2u, 0}},
        {8, {}, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(Convert(c.count, c.bytes), c.expected);
    }
}

// Bits 31 and 32 lie on either side of the word border. For a bit outside 0 to 63 the expected
// mask is empty, so its complement demands that clearing leaves the full mask untouched.
TEST(ActionCodesTest, SettingAndClearingACommandBitIgnoreBitsOutsideTheMask) {
    struct SCase {
        int bit;
        CommandMask expected;
    };
    const SCase cases[] = {
        {0, {0x1u, 0}}, {31, {0x80000000u, 0}}, {32, {0, 0x1u}}, {63, {0, 0x80000000u}}, {64, {}}, {-1, {}},
        {1000, {}},     {INT_MIN, {}},          {INT_MAX, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.bit);
        CommandMask mask{};
        SetCommandBit(mask, c.bit);
        EXPECT_EQ(mask, c.expected);
        CommandMask full = {~0u, ~0u};
        ClearCommandBit(full, c.bit);
        EXPECT_EQ(full, (CommandMask{~c.expected[0], ~c.expected[1]}));
    }
}

}  // namespace
