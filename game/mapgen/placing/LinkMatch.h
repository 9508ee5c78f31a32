#pragma once
// Choosing which free ends of two placed patches a template-graph link
// joins: the closest pair among the ends of the link's kind and description,
// and, at higher fallback levels, among ends of other descriptions too.

#include <string>

#include "game/mapgen/placing/LinkPoint.h"
#include "game/mapgen/placing/Patch.h"

// Link type 0 joins RoadPoints, any other RiverPoints. Fallback level 0
// takes only ends named `descName` (in any case) on both sides; level 1 lets
// one side do without the name; higher levels let both. On success the pair
// is copied out and removed from both lists (an end serves one link); on
// failure both lists stay as they were.
bool MatchLinkPoints(int linkType, SRMPlacedPatch& patchA, SRMPlacedPatch& patchB,
                     const std::string& descName, int fallbackLevel, SRMLinkPoint& pointA,
                     SRMLinkPoint& pointB);
