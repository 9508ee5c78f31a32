#pragma once
// Joining the placed patches along the template graph's links: each link
// takes a free end of its kind from each of its two nodes' patches, lays a
// new road or river between them, blends it into both, shapes the ground
// under it and adds its edges to the layout graph. Matching runs in passes
// that ask ever less of the ends' descriptions, so that links find ends of
// their own description first; a link that finds no pair waits for the
// next pass, and one left after the last is left out.

#include <vector>

#include "base/IntRect.h"
#include "game/map/info/MapInfo.h"
#include "game/mapgen/heights/VAGradient.h"
#include "game/mapgen/layout/RMLayoutGraph.h"
#include "game/mapgen/placing/Patch.h"
#include "game/mapgen/records/RMGraph.h"
#include "game/mapgen/records/RecordCache.h"

// `patches` in the graph's node order; `altitudeRect` the map's altitude
// grid as a rectangle; `descriptions` the stripe descriptions read so far,
// kept by the caller for the whole map. Numbers the map's rivers and roads
// by their places, raises every link's Parts to at least 8, and may change
// a link's Desc to the description it was joined with. A link whose shape
// asks more than a map needs (LinkLimits.h) is refused before it takes any
// end, and a path that is too long or leaves the map is not laid. False, at
// once, only when a link's description cannot be loaded; links that cannot
// be joined are left out, each with a line on the debugger that names it
// and says why.
bool AddGraphLinks(CMapInfo& map, SRMGraph& graph, std::vector<SRMPlacedPatch>& patches,
                   CRMLayoutGraph& layout, const SVAGradient& roadLevel, const SIntRect& altitudeRect,
                   CTRecordCache<SVectorStripeObjectDesc>& descriptions);
