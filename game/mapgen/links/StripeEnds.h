#pragma once
// The free ends of a placed patch's rivers and roads: those lying on the
// patch's border strip (within half a tile of its edge) and inside the map,
// where a template-graph link may later join a road or river of another
// patch. Ends deep inside the patch, or off the map, are never offered.

#include <vector>

#include "base/Vectors.h"
#include "game/map/info/MapInfo.h"
#include "game/mapgen/placing/Patch.h"

// Appends the patch's free river ends to RiverPoints and road ends to
// RoadPoints. `patchMap` is the patch's own map, `nodeCorner` the world
// position of its first corner on the map, `mapInnerPolygon` the map's
// rectangle shrunk by half a tile; the offsets turn the patch's stripe
// indices into the map's, as the patch's stripes were appended there.
void CollectStripeEnds(SRMPlacedPatch& patch, const SLoadMapInfo& patchMap, const CVec2& nodeCorner,
                       const std::vector<CVec2>& mapInnerPolygon, int riverOffset, int roadOffset);
