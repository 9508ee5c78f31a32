#pragma once
// The terrain's shading as a grey picture, which the minimap multiplies into
// its terrain layer: the Shade bytes of the altitude grid stretched over the
// grey levels around 127. The picture comes back held, the caller's
// reference its only one.

#include "base/Array2D.h"
#include "base/RefCount.h"
#include "game/map/info/MapInfo.h"
#include "outside/image/IImage.h"

// One opaque grey pixel per grid vertex, less the last column and row when
// `trim` is set (the grid has a vertex more than tiles each way). The Shade
// range of the whole grid maps to 127 * k, k running from 1 - ratio to
// 1 + ratio, limited to 0..255; a flat grid gives 0xFF808080 everywhere.
// Null without the image module or when no pixel would be left.
CRefPtr<IImage> CreateShadeImage(const CTArray2D<SAltitude>& altitudes, float shadeRatio, bool trim);
