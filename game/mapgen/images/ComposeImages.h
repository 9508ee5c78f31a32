#pragma once
// Layers stacked into one picture, the first on top: how the minimap lays
// its outlines over their layers. The picture comes back held: the caller's
// reference is its only one.

#include <cstdint>
#include <vector>

#include "base/RefCount.h"
#include "outside/image/IImage.h"

// A new picture of the first layer's size where each pixel comes whole from
// the first layer whose pixel there is inside (alpha at least the
// threshold), or is 0 when none is. Null for no layers, a missing layer, a
// layer smaller than the first, or without the image module.
CRefPtr<IImage> ComposeImages(const std::vector<IImage*>& layers, uint32_t alphaThreshold);
