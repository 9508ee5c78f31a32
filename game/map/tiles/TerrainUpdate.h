#pragma once
// The terrain update over a rectangle of patches: everything that follows
// from the tile values, recomputed after the tiles were laid or edited.
// UpdateTerrainRect runs the whole update: UpdateTerrainTiles smooths the
// tiles of the rectangle and replaces the crosses of each of its patches,
// then every river and road is numbered by its list position and laid on the
// heights, and last the shades of the rectangle's altitude vertices follow
// the season's light.
//
// The rectangle is clipped to the patch grid, and the tiles to the part of
// the tile grid that the patch grid covers, so a rectangle reaching past the
// map, or a map whose grids disagree in size, touches only cells that exist.

#include "base/IntRect.h"
#include "game/map/heights/HeightGrid.h"
#include "game/map/info/MapInfo.h"
#include "game/map/terrain/TerrainInfo.h"
#include "game/map/terrainsets/CrossetDesc.h"
#include "game/map/terrainsets/TilesetDesc.h"

// Smooths the tiles of the patches, then places the crosses of every patch,
// column by column, each column from its first row. Always true.
bool UpdateTerrainTiles(STerrainInfo& terrain, const SIntRect& patches, const STilesetDesc& tileset,
                        const SCrossetDesc& crosset);

// Numbers the rivers (roads) 0, 1, 2 ... in list order and sets the heights
// of their points and control points from the altitude grid; false, and
// the rest left as they were, once a stripe cannot get its heights.
bool UpdateRiverStripes(STerrainInfo& terrain);
bool UpdateRoadStripes(STerrainInfo& terrain);

// The tiles and crosses, the rivers and roads, then the shades of the
// vertices of the patches; the result of the shading.
bool UpdateTerrainRect(STerrainInfo& terrain, const SIntRect& patches, const STilesetDesc& tileset,
                       const SCrossetDesc& crosset, const SSeasonLight& light);
