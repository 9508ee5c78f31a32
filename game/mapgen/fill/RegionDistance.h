#pragma once
// How deep a point lies in a fill area: the distance to the nearest outline,
// the region's or a hole's, in world units. Tile and height filling of one
// area look the same tile centres up, so they may share a cache of them.

#include <cstdint>
#include <unordered_map>

#include "base/Vectors.h"
#include "game/mapgen/fill/FillArea.h"

// Distances of tile centres by (row << 16 | column); looked into, never listed.
using CDistanceCache = std::unordered_map<uint32_t, float>;

// -1 for an empty region or a point outside it; the negated distance to a
// hole the point lies inside; otherwise the distance to the nearest outline
// (0 on one). A hole without points has no outline and is passed over.
float GetRegionDistance(const SFillArea& area, const CVec2& point);

// GetRegionDistance of the cell's centre, taken from the cache when it holds
// the cell and stored into it otherwise; without a cache, computed.
float GetCellDistance(const SFillArea& area, int column, int row, float cellSize, CDistanceCache* cache);
