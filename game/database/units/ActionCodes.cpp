/*
 * Translates action bit arrays into 64-bit command masks. ActionsToCommandMask walks the action
 * bits, looks each set one up in a map built from ACTION_CODES, and sets the matching bit through
 * SetCommandBit.
 */
#include "game/database/units/ActionCodes.h"

#include <climits>
#include <unordered_map>

#include "game/database/HashBuckets.h"

namespace {

struct SActionCode {
    int actionBit;
    int commandBit;
};

// Actions may share a command, as 1 and 2 both give 2. The array size must match the rows: spare
// rows would be {0, 0} and, coming last, would change the command of action 0 from 1 to 0.
constexpr std::array<SActionCode, 44> ACTION_CODES = {{
    {0, 1},   {1, 2},   {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 4},   {7, 5},   {8, 6},
    {9, 63},  {10, 11}, {50, 17}, {19, 30}, {20, 31}, {21, 32}, {22, 33}, {36, 35}, {11, 20},
    {12, 22}, {13, 9},  {14, 10}, {15, 12}, {16, 13}, {17, 7},  {18, 8},  {23, 27}, {43, 36},
    {24, 26}, {26, 23}, {27, 24}, {33, 29}, {47, 25}, {48, 28}, {29, 34}, {31, 41}, {32, 42},
    {34, 61}, {35, 62}, {39, 14}, {45, 16}, {46, 15}, {54, 37}, {55, 18}, {56, 19},
}};

constexpr int BITS_PER_WORD = 32;

// This command bit always comes with the one after it.
constexpr int COMMAND_WITH_COMPANION = 20;
constexpr int COMPANION_COMMAND = 21;

const std::unordered_map<int, int>& CommandBitOfAction() {
    // Built on the first call and kept for all later ones.
    static const std::unordered_map<int, int> table = [] {
        std::unordered_map<int, int> codes(HASH_BUCKETS);
        for (const SActionCode& code : ACTION_CODES)
            codes.insert_or_assign(code.actionBit, code.commandBit);
        return codes;
    }();
    return table;
}

bool IsActionSet(std::span<const uint8_t> actionBytes, int action) {
    // Action 11 is bit 3 of byte 1. The caller must keep the action within the bytes, as nothing
    // is checked here.
    return (actionBytes[action / CHAR_BIT] >> (action % CHAR_BIT) & 1) != 0;
}

}  // namespace

void SetCommandBit(CommandMask& mask, int bit) {
    if (bit < 0 || bit >= COMMAND_MASK_BITS)
        return;
    // Bit 63 lands in word 1 as bit 31.
    mask[bit / BITS_PER_WORD] |= 1u << (bit % BITS_PER_WORD);
}

void ClearCommandBit(CommandMask& mask, int bit) {
    if (bit < 0 || bit >= COMMAND_MASK_BITS)
        return;
    mask[bit / BITS_PER_WORD] &= ~(1u << (bit % BITS_PER_WORD));
}

void ActionsToCommandMask(int actionCount, std::span<const uint8_t> actionBytes, CommandMask& mask) {
    mask = {};
    // A count larger than the bytes would read past them: the missing bits
    // are clear.
    const std::size_t bitsHeld = actionBytes.size() * CHAR_BIT;
    const auto& commandBitOfAction = CommandBitOfAction();
    // A count of zero or below leaves the mask empty.
    for (int action = 0; action < actionCount && static_cast<std::size_t>(action) < bitsHeld; ++action) {
        if (!IsActionSet(actionBytes, action))
            continue;
        const auto found = commandBitOfAction.find(action);
        if (found == commandBitOfAction.end())
            continue;
        SetCommandBit(mask, found->second);
        // Action 11 maps to command 20 and so sets bits 20 and 21; the table has no row for 21.
        if (found->second == COMMAND_WITH_COMPANION)
            SetCommandBit(mask, COMPANION_COMMAND);
    }
}
