/*
 * Draws each picture from a function that gives the colour of one texel, so no source images are
 * needed. Encode walks the picture, collects the colours and passes them on for the mip chain; the
 * three public functions differ just in size and colour rule.
 */
#include "tools/textures/MiniMapTextures.h"

#include <cstddef>
#include <utility>

#include "tools/textures/MipChain.h"

namespace {

constexpr uint32_t CLEAR = 0x00000000;

// Calls pixelAt row by row from the top, left to right, and stores the colours in that order.
template <class PixelAt>
std::vector<uint8_t> Encode(int width, int height, PixelAt pixelAt) {
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.push_back(pixelAt(x, y));
    }
    return EncodeWithMipChain(width, height, std::move(pixels));
}

uint32_t FlagPixel(int x, int y) {
    const int last = MINIMAP_MARKER_SIDE - 1;
    return x == 0 || y == 0 || x == last || y == last ? FLAG_OUTLINE_COLOR : FLAG_BODY_COLOR;
}

// Measures from the texel's centre, hence the half. In row 7, x = 2 gives 5.5² + 0.5² = 30.5,
// inside 6² = 36, while x = 1 gives 42.5 and stays clear.
uint32_t ObjectivePixel(int x, int y) {
    const float centre = MINIMAP_MARKER_SIDE / 2.0f;
    const float dx = static_cast<float>(x) + 0.5f - centre;
    const float dy = static_cast<float>(y) + 0.5f - centre;
    return dx * dx + dy * dy <= OBJECTIVE_RADIUS * OBJECTIVE_RADIUS ? OBJECTIVE_COLOR : CLEAR;
}

}  // namespace

std::vector<uint8_t> MakeMiniMapTerrainTexture() {
    constexpr int HALF = MINIMAP_TERRAIN_SIDE / 2;
    return Encode(MINIMAP_TERRAIN_SIDE, MINIMAP_TERRAIN_SIDE, [](int x, int y) {
        if (y < HALF)
            return x < HALF ? TERRAIN_TOP_LEFT_COLOR : TERRAIN_TOP_RIGHT_COLOR;
        return x < HALF ? TERRAIN_BOTTOM_LEFT_COLOR : TERRAIN_BOTTOM_RIGHT_COLOR;
    });
}

std::vector<uint8_t> MakeMiniMapMarkersTexture() {
    return Encode(MINIMAP_MARKERS_WIDTH, MINIMAP_MARKERS_HEIGHT, [](int x, int y) {
        // The right picture is drawn in its own coordinates: x = 16 becomes 0.
        return x < MINIMAP_MARKER_SIDE ? FlagPixel(x, y) : ObjectivePixel(x - MINIMAP_MARKER_SIDE, y);
    });
}

std::vector<uint8_t> MakeMissionIconsTexture() {
    return Encode(MISSION_ICON_SIDE, MISSION_ICON_SIDE, [](int x, int y) {
        const int last = MISSION_ICON_SIDE - 1;
        // With side 32 and border 2, columns and rows 0, 1, 30 and 31 are border.
        const bool border = x < MISSION_ICON_BORDER || y < MISSION_ICON_BORDER ||
                            x > last - MISSION_ICON_BORDER || y > last - MISSION_ICON_BORDER;
        return border ? MISSION_ICON_BORDER_COLOR : MISSION_ICON_COLOR;
    });
}
