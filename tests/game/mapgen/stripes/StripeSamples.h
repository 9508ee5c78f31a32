#pragma once
// Stripes for the tests of the stripe geometry: laid from control points as
// the generator lays them, and their key points found.

#include <cstddef>
#include <utility>
#include <vector>

#include "game/mapgen/stripes/StripePoints.h"

// The points of a stripe made from the control points at the generator's
// spacing 30, width 120 and opacity 1.
inline SVectorStripeObject MakeStripe(std::vector<CVec3> controlPoints) {
    SVectorStripeObject stripe;
    stripe.ControlPoints = std::move(controlPoints);
    RebuildStripe(stripe, false, 30, 120, 1);
    return stripe;
}

inline std::vector<size_t> KeyIndices(const std::vector<SVSOPoint>& points) {
    std::vector<size_t> keys;
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i].KeyPoint)
            keys.push_back(i);
    }
    return keys;
}
