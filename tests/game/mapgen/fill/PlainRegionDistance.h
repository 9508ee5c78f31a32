#pragma once
// The depth of a point in a fill area measured by the plain loops over
// every edge of every outline: what the fill's indexed outlines must give
// bit for bit.

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/mapgen/fill/FillArea.h"
#include "game/mapgen/geometry/PointLists.h"
#include "game/mapgen/geometry/PolygonMeasures.h"

inline float PlainRegionDistance(const CPolygon& region, const std::vector<CPolygon>& holes,
                                 const CVec2& point) {
    if (region.empty() || ClassifyPointInPolygonList(region, point) == POINT_OUTSIDE)
        return -1.0f;
    float distance = std::fabs(SignedDistanceToPolygon(region, point));
    for (const CPolygon& hole : holes) {
        if (hole.empty())
            continue;
        const float toHole = std::fabs(SignedDistanceToPolygon(hole, point));
        if (ClassifyPointInPolygonList(hole, point) == POINT_INSIDE)
            return -toHole;
        distance = std::min(distance, toHole);
    }
    return distance;
}
