#pragma once
// The numbers of the set bits of a bit array, in order.

#include <vector>

#include "game/database/stats/BitArray.h"

inline std::vector<int> SetBits(const CBitArray& bits) {
    std::vector<int> set;
    for (int bit = 0; bit < bits.GetSize(); ++bit)
        if (bits.Get(bit))
            set.push_back(bit);
    return set;
}
