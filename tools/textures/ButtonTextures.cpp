/*
 * Paints both button looks texel by texel, rows from the top, and encodes them with their mip
 * chain.
 */
#include "tools/textures/ButtonTextures.h"

#include <algorithm>
#include <utility>

#include "tools/textures/MipChain.h"

std::vector<uint8_t> MakeButtonTexture() {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < BUTTON_TEXTURE_HEIGHT; ++y) {
        // Integer division finds the look's first row: y = 20 gives 16, the pushed look.
        const int top = y / BUTTON_LOOK_HEIGHT * BUTTON_LOOK_HEIGHT;
        const uint32_t body = top == 0 ? BUTTON_BODY_COLOR : BUTTON_PUSHED_BODY_COLOR;
        for (int x = 0; x < BUTTON_TEXTURE_WIDTH; ++x) {
            // The distance to the nearest side of this look; 0 is the outline.
            const int edge =
                std::min({x, BUTTON_TEXTURE_WIDTH - 1 - x, y - top, top + BUTTON_LOOK_HEIGHT - 1 - y});
            pixels.push_back(edge == 0 ? BUTTON_OUTLINE_COLOR : body);
        }
    }
    return EncodeWithMipChain(BUTTON_TEXTURE_WIDTH, BUTTON_TEXTURE_HEIGHT, std::move(pixels));
}
