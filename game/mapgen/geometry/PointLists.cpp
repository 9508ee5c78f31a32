/*
 * Sorts a point against a polygon through the map's own routine, and thins lists of 2D or 3D
 * points in place. Both thinning functions run one template, which picks the distance by the
 * overload for its point type.
 */
#include "game/mapgen/geometry/PointLists.h"

#include <algorithm>

#include "game/mapgen/geometry/Vec2.h"

int ClassifyPointInPolygonList(const std::vector<CVec2>& polygon, const CVec2& point) {
    return ClassifyPointAgainstPolygon(polygon, point);
}

namespace {

float SquaredDistance(const CVec2& a, const CVec2& b) { return SquaredDistanceVec2(a, b); }

float SquaredDistance(const CVec3& a, const CVec3& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

template <class Point>
typename std::vector<Point>::iterator ThinNearPoints(typename std::vector<Point>::iterator first,
                                                     typename std::vector<Point>::iterator last,
                                                     float limit) {
    const auto isClose = [limit](const Point& kept, const Point& next) {
        return SquaredDistance(kept, next) <= limit;
    };
    auto kept = std::adjacent_find(first, last, isClose);
    if (kept == last)
        return last;
    // Since adjacent_find found a pair, kept + 1 exists and is the first point to drop. Each later
    // point is measured against the last one kept, not its old neighbour: with limit 1, points at
    // 0, 0.5, 1.5 and 2 on a line leave 0 and 1.5.
    for (auto next = kept + 2; next != last; ++next) {
        if (!isClose(*kept, *next))
            *++kept = *next;
    }
    return kept + 1;
}

}  // namespace

std::vector<CVec2>::iterator RemoveClosePoints(std::vector<CVec2>::iterator first,
                                               std::vector<CVec2>::iterator last, float limit) {
    return ThinNearPoints<CVec2>(first, last, limit);
}

std::vector<CVec3>::iterator RemoveNearDuplicates(std::vector<CVec3>::iterator first,
                                                  std::vector<CVec3>::iterator last, float limit) {
    return ThinNearPoints<CVec3>(first, last, limit);
}
