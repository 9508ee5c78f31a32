#pragma once
// Stream positions are signed 32-bit, but seeking may push them anywhere and
// restored ones come from outside: sums are taken wide and kept in range.

#include <algorithm>
#include <climits>
#include <cstdint>

inline int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}
