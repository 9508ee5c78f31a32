#pragma once
// The width and opacity of a stripe's key points, kept aside while its
// points are made anew from the control points and written back onto the
// new key points in the same order.

#include <vector>

#include "game/map/stripes/VectorStripeObject.h"

struct SKeyPointProp {
    float Width = 0;
    float Opacity = 1;
};

// One pair per key point, in point order.
using SKeyPointProps = std::vector<SKeyPointProp>;

// Replaces the list by the pairs of the stripe's key points.
void SaveKeyPointProps(SKeyPointProps& props, const SVectorStripeObject& stripe);
// The n-th key point gets the n-th pair while pairs remain.
void RestoreKeyPointProps(const SKeyPointProps& props, SVectorStripeObject& stripe);
