#pragma once
// Picking a tile variant by its probability range, the one rule by which the
// terrain update lays its cross tiles and the map generator its ground
// tiles. The draw comes from the C runtime's rand(), so a run after the same
// srand() picks the same variants.

#include <vector>

#include "game/map/terrainsets/TileTypeDesc.h"

// The first variant whose range start..end (both included) holds a draw
// from 0 to 100 in steps of 0.01, or the first variant when none does; it
// points into `variants`. Null, without a draw, when there are none.
const STileIndexDesc* ChooseTileVariant(const std::vector<STileIndexDesc>& variants);
