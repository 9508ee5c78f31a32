#pragma once
// Giving an area of a generated map its ground: tiles, objects (trees,
// bushes and the like) and heights, each laid in bands measured from the
// area's border. The area is a region polygon of world points minus holes;
// a point's depth is its distance to the nearest outline (RegionDistance.h),
// and the first shell whose running Width in tiles exceeds that depth
// decides what goes there; deeper points get nothing.
//
// Each operation returns false, with the map unchanged, when the region's
// bounding box lies outside the map, and true otherwise. Random choices
// draw from the generator's random generator (singleton -3) in a fixed
// order, tile variants from the C runtime's rand, so that a seed rebuilds
// the same map.

#include <vector>

#include "game/map/info/MapInfo.h"
#include "game/map/terrainsets/TilesetDesc.h"
#include "game/mapgen/fill/FillArea.h"
#include "game/mapgen/fill/RegionDistance.h"
#include "game/mapgen/heights/VAGradient.h"
#include "game/mapgen/placing/Footprints.h"
#include "game/mapgen/records/IntPoint.h"
#include "game/mapgen/records/RMSetShells.h"

// Sets the low byte of each tile word to a variant of a terrain type chosen
// from the tile shell at the tile's depth; the high byte is kept. A tile
// whose type has no variants, or is no type of the tileset, stays as it is.
// The cache, when given, is shared with FillHeights for the same area.
bool FillTiles(CMapInfo& map, const STilesetDesc& tileset, const CPolygon& region,
               const std::vector<CPolygon>& holes, const std::vector<SRMTileSetShell>& shells,
               CDistanceCache* cache);

// Scatters objects over the half-tile cells with the density of the object
// shell at each cell's depth and appends them to the map's Objects. With a
// grid, an object goes only where its footprint finds free cells, and marks
// them taken.
bool FillObjects(CMapInfo& map, const CPolygon& region, const std::vector<CPolygon>& holes,
                 const std::vector<SRMObjectSetShell>& shells, COccupancyGrid* grid);

// Half the largest height pattern: a hill 128 tiles across is larger than
// any field set needs, and each pattern is (2n)² floats.
constexpr int MAX_HEIGHT_PATTERN_HALF = 64;

// Raises or lowers the ground round the tile centres with height patterns
// of sizes 2·patternSizes.x to 2·patternSizes.y made from the gradient; a
// pattern goes only where it fits inside the area's depth, and raises with
// the chance positiveRatio. A size range that is empty or starts below 1
// makes no heights; sizes past half the altitude grid, or past
// 2·MAX_HEIGHT_PATTERN_HALF (with a line on the debugger), are left out.
bool FillHeights(CMapInfo& map, const CPolygon& region, const std::vector<CPolygon>& holes,
                 const SVAGradient& gradient, const SIntPoint& patternSizes /* x = min, y = max */,
                 float positiveRatio, CDistanceCache* cache);
