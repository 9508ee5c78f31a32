/*
 * Draws the window texture pixel by pixel and lists the sample textures with the functions that
 * make them. WindowPixel chooses each colour from the pixel's distance to the nearest edge, and
 * MakeWindowTexture collects the pixels row by row for EncodeWithMipChain. The list holds function
 * pointers, so asking for it draws nothing.
 */
#include "tools/textures/SampleTextures.h"

#include <algorithm>
#include <utility>

#include "tools/textures/ButtonTextures.h"
#include "tools/textures/MiniMapTextures.h"
#include "tools/textures/MipChain.h"

namespace {

constexpr uint32_t OUTLINE = 0xFF1C2430;
constexpr uint32_t FRAME_LIT = 0xFFB4C3D2;
constexpr uint32_t FRAME_SHADED = 0xFF6E7F91;
constexpr int FRAME_WIDTH = 2;
constexpr uint32_t BODY_ALPHA = 0xE0;
constexpr int BODY_TOP[3] = {58, 84, 118};  // red, green, blue
constexpr int BODY_BOTTOM[3] = {20, 30, 46};

uint32_t WindowPixel(int x, int y, int side) {
    const int last = side - 1;
    // Distance to the nearest side: 0 is the outline, 1 and 2 the frame, 3 and up the body. Where
    // a lit and a shaded band meet in a corner, the lit one wins.
    const int edge = std::min({x, y, last - x, last - y});
    if (edge == 0)
        return OUTLINE;
    // Light falls from the top left, so the frame's top and left bands are lit.
    if (edge <= FRAME_WIDTH)
        return x == edge || y == edge ? FRAME_LIT : FRAME_SHADED;
    const int inside = FRAME_WIDTH + 1;
    // For side 64 the body's rows 3 to 60 give `down` 0 to 57, and span is 57, so the last row
    // gets BODY_BOTTOM exactly. The side must be at least 8, or span is not positive.
    const int span = last - 2 * inside;
    const int down = y - inside;
    uint32_t pixel = BODY_ALPHA << 24;
    for (int channel = 0; channel < 3; ++channel) {
        // Multiplying before dividing keeps the integer shading: red at down 28 is 58 + (-38 * 28)
        // / 57 = 40.
        const int value = BODY_TOP[channel] + (BODY_BOTTOM[channel] - BODY_TOP[channel]) * down / span;
        pixel |= static_cast<uint32_t>(value) << (16 - 8 * channel);
    }
    return pixel;
}

}  // namespace

std::vector<uint8_t> MakeWindowTexture() {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < WINDOW_TEXTURE_SIDE; ++y) {
        for (int x = 0; x < WINDOW_TEXTURE_SIDE; ++x)
            pixels.push_back(WindowPixel(x, y, WINDOW_TEXTURE_SIDE));
    }
    return EncodeWithMipChain(WINDOW_TEXTURE_SIDE, WINDOW_TEXTURE_SIDE, std::move(pixels));
}

const std::vector<SSampleTexture>& SampleTextures() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<SSampleTexture> textures = {
        {WINDOW_TEXTURE, MakeWindowTexture},
        {BUTTON_TEXTURE, MakeButtonTexture},
        {MINIMAP_TERRAIN_TEXTURE, MakeMiniMapTerrainTexture},
        {MINIMAP_MARKERS_TEXTURE, MakeMiniMapMarkersTexture},
        {MISSION_ICONS_TEXTURE, MakeMissionIconsTexture},
    };
    return textures;
}
