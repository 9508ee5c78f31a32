#pragma once
// A stripe's points from its control points: a uniform cubic B-spline
// through the control points (one segment per pair of neighbours, the ends
// extended by mirroring), sampled at equal arc-length spacing. The first
// point and the last point of every segment are key points, the points whose
// widths the caller sets; the widths in between then follow a B-spline
// through the key widths.

#include <vector>

#include "base/Vectors.h"
#include "game/map/stripes/VectorStripeObject.h"

// Appends the sampled points, every one with the width and opacity given.
// Fewer than two control points, or a spacing of 0 or less, append nothing.
void BuildStripePoints(const std::vector<CVec3>& controlPoints, std::vector<SVSOPoint>& points, float spacing,
                       float width, float opacity);
// Smooths the widths between key points; the last key point and any point
// outside the key points keep their widths. Nothing without key points.
void SmoothStripeWidths(std::vector<SVSOPoint>& points);
// Makes the stripe's points anew from its control points; with `keep`, its
// key points keep their widths and opacities in order. Always true.
bool RebuildStripe(SVectorStripeObject& stripe, bool keep, float spacing, float width, float opacity);
