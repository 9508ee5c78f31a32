/*
 * Overwrites each point's z with the terrain height at its x and y, leaving z alone where the
 * lookup fails.
 */
#include "game/map/stripes/StripeHeights.h"

namespace {

bool SetHeight(const CAltitudeGrid& altitudes, CVec3& point) {
    float height = 0.0f;
    if (!GetTerrainHeight(altitudes, point.x, point.y, &height))
        return false;
    point.z = height;
    return true;
}

}  // namespace

bool SetStripeHeights(const CAltitudeGrid& altitudes, SVectorStripeObject& stripe) {
    bool allSet = true;
    // The call stands left of && so that it still runs after an earlier point has failed.
    for (CVec3& point : stripe.ControlPoints)
        allSet = SetHeight(altitudes, point) && allSet;
    for (SVSOPoint& point : stripe.Points)
        allSet = SetHeight(altitudes, point.Pos) && allSet;
    return allSet;
}
