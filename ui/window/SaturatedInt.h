#pragma once
// Whole numbers from the floats of screen files and saved games, which a
// damaged file may push past the range of int.

#include <algorithm>
#include <climits>
#include <cmath>

// Truncated toward zero and saturated at the range of int; NaN gives 0.
inline int SaturatedInt(double value) {
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp<double>(value, INT_MIN, INT_MAX));
}
