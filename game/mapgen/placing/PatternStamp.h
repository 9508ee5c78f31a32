#pragma once
// Shaping the ground with a height pattern: the pattern's cells, scaled by
// its Ratio, go into the altitude grid from the pattern's Pos on, each one
// only where it lies further from level ground than the height it meets, so
// that overlapping patterns keep the deepest cut and the highest rise.

#include "base/IntRect.h"
#include "game/map/heights/HeightGrid.h"
#include "game/mapgen/heights/VAPattern.h"

// Stamps the part of the pattern inside the clip rectangle and the grid.
// True when stamped, and with allowPartial also when the pattern lies wholly
// outside (nothing stamped); false without allowPartial when it does not lie
// wholly inside (nothing stamped).
bool StampPatternHeights(const SIntRect& clip, const SVAPattern& pattern, CAltitudeGrid& altitudes,
                         bool allowPartial);
