#pragma once
// Inserting a loaded patch map into the map being built: the patch's tiles,
// heights, rivers, roads, objects and every record that places or links them
// become the map's, moved by the patch's tile offset. The map's own links
// are renumbered first, and the patch's objects take the LinkIDs after them,
// so that patches inserted one after another never share a LinkID.
//
// Positions move by the offset in their own units: roads, rivers and named
// points by fMapCellSize a tile, objects, script areas, start commands,
// reserve positions and AI parcels by 64 a tile. The patch's cross layers,
// season, diplomacies, unit creations, camera anchors, sounds and scripts
// are not taken.

#include "game/map/info/MapInfo.h"

// Object units a tile.
constexpr float OBJECT_UNITS_PER_TILE = 64.0f;

// The patch with its first tile column at column x and its near edge y rows
// above the map's near edge. False, with the map unchanged, for a negative
// offset or a patch that reaches past the map's tile grid. Of the altitude
// grids only the cells that lie in both are added. Objects whose position is
// no finite number or lies off the map, heights that are no finite numbers or
// would make one, and road and river points (control points included) that
// hold a number that is not finite or becomes one when moved, are left out
// with a line on the debugger.
bool AddPatch(SLoadMapInfo& map, int x, int y, const SLoadMapInfo& patch);
