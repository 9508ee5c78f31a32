#pragma once
// How deep a point lies in a fill area: the distance to the nearest outline,
// the region's or a hole's, in world units. Tile and height filling of one
// area look the same tile centres up, so they may share a cache of them.

#include <vector>

#include "base/Vectors.h"
#include "game/mapgen/fill/DistanceCache.h"
#include "game/mapgen/fill/FillArea.h"
#include "game/mapgen/fill/OutlineIndex.h"

// -1 for an empty region or a point outside it; the negated distance to a
// hole the point lies inside; otherwise the distance to the nearest outline
// (0 on one). A hole without points has no outline and is passed over.
float GetRegionDistance(const SFillArea& area, const CVec2& point);

// GetRegionDistance for many points of one area: its outlines are indexed
// once. The area's polygons must outlive it and stay unchanged.
class CAreaDistance {
public:
    explicit CAreaDistance(const SFillArea& area);
    float Get(const CVec2& point);

private:
    COutlineIndex oRegion;
    std::vector<COutlineIndex> vHoles;
};

// GetRegionDistance of the cell's centre, taken from the cache when it keeps
// the cell; without a cache, computed.
float GetCellDistance(CAreaDistance& area, int column, int row, float cellSize, CDistanceCache* cache);
