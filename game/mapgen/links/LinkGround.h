#pragma once
// Shaping the ground under a joined road or river: every point of it stamps
// a round height pattern, made from the road level profile and as wide as
// the stripe there, whose heights run evenly from the ground at the start
// end to the ground at the finish end, so the new stripe ramps between them.

#include "base/IntRect.h"
#include "game/map/info/MapInfo.h"
#include "game/mapgen/heights/VAGradient.h"

// `relWidth` is the description's bottom layer width factor; `altitudeRect`
// the altitude grid's rectangle. A pattern that would reach past it changes
// nothing.
void ShapeLinkGround(CMapInfo& map, const SVectorStripeObject& stripe, float relWidth, float startHeight,
                     float finishHeight, const SVAGradient& roadLevel, const SIntRect& altitudeRect);
