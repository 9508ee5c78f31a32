#pragma once
// Laying a road or river on the ground: its points take their heights from
// the terrain's altitude grid.

#include "game/map/heights/HeightGrid.h"
#include "game/map/stripes/VectorStripeObject.h"

// Every control point, then every point, gets its z from the grid at its x
// and y; true only when every lookup succeeded. All points are tried in any
// case.
bool SetStripeHeights(const CAltitudeGrid& altitudes, SVectorStripeObject& stripe);
