/*
 * Measures how deep a point lies in an area by taking the smallest distance over the region's
 * outline and then the holes' outlines. The running minimum lets distant holes be skipped
 * unmeasured. The outlines keep state between look-ups, so neighbouring points are best asked of
 * one object in turn.
 */
#include "game/mapgen/fill/RegionDistance.h"

#include <algorithm>

#include "game/map/editing/PointInPolygon.h"
#include "game/mapgen/fill/RowSpans.h"

CAreaDistance::CAreaDistance(const SFillArea& area) : oRegion(area.region) {
    vHoles.reserve(area.holes.size());
    for (const CPolygon& hole : area.holes)
        vHoles.emplace_back(hole);
}

float CAreaDistance::Get(const CVec2& point) {
    if (oRegion.Classify(point) == POINT_OUTSIDE)
        return -1.0f;
    float distance = oRegion.Distance(point);
    // An empty hole's distance reads as 0, which would flatten the whole area's depth if it were
    // not skipped.
    for (COutlineIndex& hole : vHoles) {
        // A hole the point is outside of and farther from than the nearest
        // outline yet changes nothing.
        if (hole.IsEmpty() || hole.IsFartherThan(point, distance))
            continue;
        const float toHole = hole.Distance(point);
        if (hole.Classify(point) == POINT_INSIDE)
            return -toHole;
        distance = std::min(distance, toHole);
    }
    return distance;
}

float GetRegionDistance(const SFillArea& area, const CVec2& point) { return CAreaDistance(area).Get(point); }

float GetCellDistance(CAreaDistance& area, int column, int row, float cellSize, CDistanceCache* cache) {
    const CVec2 centre = GetCellCentre(column, row, cellSize);
    if (cache == nullptr)
        return area.Get(centre);
    return cache->Get(column, row, [&] { return area.Get(centre); });
}
