#include "game/mapgen/fill/RegionDistance.h"

#include <algorithm>
#include <cmath>

#include "game/mapgen/fill/RowSpans.h"
#include "game/mapgen/geometry/PointLists.h"
#include "game/mapgen/geometry/PolygonMeasures.h"

namespace {

constexpr int ROW_SHIFT = 16;

float DistanceToPolygon(const CPolygon& polygon, const CVec2& point) {
    return std::fabs(SignedDistanceToPolygon(polygon, point));
}

}  // namespace

float GetRegionDistance(const SFillArea& area, const CVec2& point) {
    if (area.region.empty() || ClassifyPointInPolygonList(area.region, point) == POINT_OUTSIDE)
        return -1.0f;
    float distance = DistanceToPolygon(area.region, point);
    for (const CPolygon& hole : area.holes) {
        if (hole.empty())
            continue;
        const float toHole = DistanceToPolygon(hole, point);
        if (ClassifyPointInPolygonList(hole, point) == POINT_INSIDE)
            return -toHole;
        distance = std::min(distance, toHole);
    }
    return distance;
}

float GetCellDistance(const SFillArea& area, int column, int row, float cellSize, CDistanceCache* cache) {
    const CVec2 centre = GetCellCentre(column, row, cellSize);
    if (cache == nullptr)
        return GetRegionDistance(area, centre);
    const uint32_t key = static_cast<uint32_t>(row) << ROW_SHIFT | static_cast<uint32_t>(column);
    const auto [entry, added] = cache->try_emplace(key, 0.0f);
    if (added)
        entry->second = GetRegionDistance(area, centre);
    return entry->second;
}
