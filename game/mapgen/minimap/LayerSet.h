#pragma once
// The seven layer images of a minimap and what their painters share: which
// layer holds what, where each has been drawn on, the size of a river or road
// pixel, and the conversion of map positions into whole cells that refuses
// what an int cannot hold.

#include <array>
#include <cstdint>
#include <vector>

#include "base/RefCount.h"
#include "base/Vectors.h"
#include "game/mapgen/images/DrawnBlocks.h"
#include "outside/image/IImage.h"

// Indexed like the Layers of the minimap parameters; 0 lies on top.
enum MINIMAP_LAYER {
    MINIMAP_LAYER_BRIDGES = 0,
    MINIMAP_LAYER_BUILDINGS = 1,
    MINIMAP_LAYER_RIVERS = 2,
    MINIMAP_LAYER_TYPE3_ROADS = 3,
    MINIMAP_LAYER_ROADS = 4,
    MINIMAP_LAYER_WOODS = 5,
    MINIMAP_LAYER_TERRAIN = 6,
    MINIMAP_LAYER_COUNT = 7,
};

using CMiniMapLayers = std::array<CRefPtr<IImage>, MINIMAP_LAYER_COUNT>;
// The blocks of each layer its painters have drawn on; every other pixel of
// the layer is still 0.
using CMiniMapDrawn = std::array<CDrawnBlocks, MINIMAP_LAYER_COUNT>;

// Map units per object cell; a minimap pixel is one such cell, except on the
// river and road layers, whose pixel is half a tile step.
constexpr float MINIMAP_OBJECT_CELL = 32.0f;
float GetMiniMapStripePixel();

// trunc(value) into `cell`; false for a value that is not a number or lies
// beyond int range, which the painters skip.
bool TruncToCell(float value, int& cell);

// Whether a colour's alpha reaches the threshold; the threshold is signed
// as the parameters store it.
inline bool IsDrawnColour(uint32_t colour, int32_t minAlpha) {
    return static_cast<int32_t>(colour >> 24) >= minAlpha;
}

// The lowest and highest x and y of the points; all 0 without points.
struct SPointsBounds {
    CVec2 low;
    CVec2 high;
};
SPointsBounds GetPointsBounds(const std::vector<CVec3>& points);
