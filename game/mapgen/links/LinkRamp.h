#pragma once
// The even steps by which a joined road or river passes from one end's value
// to the other's, for its widths and for the ground heights along it.

#include <cstddef>

// The value at step i of `count` running from `from` to `to`; a single step
// takes `from`, since there is no distance to spread the change over.
inline float RampValue(float from, float to, size_t i, size_t count) {
    if (count < 2)
        return from;
    return from + static_cast<float>(i) * (to - from) / static_cast<float>(count - 1);
}
