#pragma once
// Command masks in the tests, made and read bit by bit without the code under
// test: the mask of the bits given, and whether a bit is set.

#include <vector>

#include "game/database/units/ActionCodes.h"

inline CommandMask MaskOf(const std::vector<int>& bits) {
    CommandMask mask{};
    for (int bit : bits)
        mask[bit / 32] |= 1u << (bit % 32);
    return mask;
}

inline bool HasCommand(const CommandMask& mask, int bit) { return (mask[bit / 32] >> (bit % 32) & 1) != 0; }
