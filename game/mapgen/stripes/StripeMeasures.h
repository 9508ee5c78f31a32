#pragma once
// What the generator reads off a finished stripe: the ground height at one
// of its ends, and the quadrilateral of one of its segments, with which the
// minimap paints roads and rivers.

#include <vector>

#include "base/Vectors.h"
#include "game/map/heights/HeightGrid.h"
#include "game/map/stripes/VectorStripeObject.h"

// Walks the points from the front or from the back and reads each one's
// height from the grid, stopping at the first non-zero height (`firstHit`)
// or else at the second; returns the last height read, 0 without points.
float GetStripeEndHeight(const CAltitudeGrid& altitudes, const SVectorStripeObject& stripe, bool fromFront,
                         bool firstHit);
// Appends the four corners (z 0) of segment k, from point k to point k + 1,
// each point's width scaled by `widthFactor`: left of k, left of k + 1, right
// of k + 1, right of k. False, appending nothing, when the segment does not
// exist.
bool GetStripeSegmentPolygon(const SVectorStripeObject& stripe, int k, std::vector<CVec3>& polygon,
                             float widthFactor);
