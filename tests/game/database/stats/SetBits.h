#pragma once
// Bit arrays in the tests: the numbers of their set bits, and their XML.

#include <string>
#include <vector>

#include "game/database/stats/BitArray.h"

inline std::vector<int> SetBits(const CBitArray& bits) {
    std::vector<int> set;
    for (int bit = 0; bit < bits.GetSize(); ++bit)
        if (bits.Get(bit))
            set.push_back(bit);
    return set;
}

// The element `key` holding the bit count "Size" and the bytes of the bits.
inline std::string BitArrayXML(const char* key, int size, const std::vector<int>& bytes) {
    std::string text = std::string("<") + key + " Size=\"" + std::to_string(size) + "\"><BitArray>";
    for (int byte : bytes)
        text += "<item data=\"" + std::to_string(byte) + "\"/>";
    return text + "</BitArray></" + key + ">";
}
