#pragma once
// Pieces of a saved-game file as bytes, for building expected and damaged
// files by hand.

#include <algorithm>
#include <cstdint>
#include <string>

#include "tests/support/SaverTestSupport.h"

// A string as the file holds it: its length, then its bytes.
inline Bytes Text(const std::string& text) {
    // Grown first, then copied into, since GCC cannot bound the range that an
    // insert moves after it reallocates.
    Bytes bytes = Int32(static_cast<int32_t>(text.size()));
    bytes.resize(sizeof(int32_t) + text.size());
    std::copy(text.begin(), text.end(), bytes.begin() + sizeof(int32_t));
    return bytes;
}
