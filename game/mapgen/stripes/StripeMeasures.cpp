/*
 * Reads a stripe's points without changing them, either to sample the terrain under them or to
 * turn two neighbours into a flat quadrilateral.
 */
#include "game/mapgen/stripes/StripeMeasures.h"

#include <cstddef>

namespace {

constexpr int FIRST_HIT = 1;
constexpr int SECOND_HIT = 2;

CVec3 LeftEdge(const SVSOPoint& point, float widthFactor) {
    return {point.Pos.x + point.Norm.x * point.Width * widthFactor,
            point.Pos.y + point.Norm.y * point.Width * widthFactor, 0};
}

CVec3 RightEdge(const SVSOPoint& point, float widthFactor) {
    return {point.Pos.x - point.Norm.x * point.Width * widthFactor,
            point.Pos.y - point.Norm.y * point.Width * widthFactor, 0};
}

}  // namespace

float GetStripeEndHeight(const CAltitudeGrid& altitudes, const SVectorStripeObject& stripe, bool fromFront,
                         bool firstHit) {
    const int wanted = firstHit ? FIRST_HIT : SECOND_HIT;
    const size_t count = stripe.Points.size();
    float height = 0;
    int hits = 0;
    // A height of 0 is not counted: 0, 5, 0, 7 gives 5 as first hit and 7 as second. If the points
    // run out earlier, the last reading stands, even a 0.
    for (size_t i = 0; i < count && hits < wanted; ++i) {
        const CVec3& pos = stripe.Points[fromFront ? i : count - 1 - i].Pos;
        GetTerrainHeight(altitudes, pos.x, pos.y, &height);
        if (height != 0)
            ++hits;
    }
    return height;
}

bool GetStripeSegmentPolygon(const SVectorStripeObject& stripe, int k, std::vector<CVec3>& polygon,
                             float widthFactor) {
    // The sign is tested before the cast, because -1 would become the largest size_t, wrap to 0
    // when 1 is added and pass the range test.
    if (k < 0 || static_cast<size_t>(k) + 1 >= stripe.Points.size())
        return false;
    const SVSOPoint& from = stripe.Points[static_cast<size_t>(k)];
    const SVSOPoint& to = stripe.Points[static_cast<size_t>(k) + 1];
    polygon.push_back(LeftEdge(from, widthFactor));
    polygon.push_back(LeftEdge(to, widthFactor));
    polygon.push_back(RightEdge(to, widthFactor));
    polygon.push_back(RightEdge(from, widthFactor));
    return true;
}
