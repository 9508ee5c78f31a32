#include "tools/textures/SampleTextures.h"

#include <algorithm>
#include <optional>

#include "outside/image/DDSWriter.h"
#include "outside/image/IImageProcessor.h"

namespace {

constexpr uint32_t OUTLINE = 0xFF1C2430;
constexpr uint32_t FRAME_LIT = 0xFFB4C3D2;
constexpr uint32_t FRAME_SHADED = 0xFF6E7F91;
constexpr int FRAME_WIDTH = 2;
constexpr uint32_t BODY_ALPHA = 0xE0;
constexpr int BODY_TOP[3] = {58, 84, 118};  // red, green, blue
constexpr int BODY_BOTTOM[3] = {20, 30, 46};

struct SLevelPixels {
    int width;
    int height;
    std::vector<uint32_t> pixels;
};

uint32_t WindowPixel(int x, int y, int side) {
    const int last = side - 1;
    const int edge = std::min({x, y, last - x, last - y});
    if (edge == 0)
        return OUTLINE;
    // Light falls from the top left, so the frame's top and left bands are lit.
    if (edge <= FRAME_WIDTH)
        return x == edge || y == edge ? FRAME_LIT : FRAME_SHADED;
    const int inside = FRAME_WIDTH + 1;
    const int span = last - 2 * inside;
    const int down = y - inside;
    uint32_t pixel = BODY_ALPHA << 24;
    for (int channel = 0; channel < 3; ++channel) {
        const int value = BODY_TOP[channel] + (BODY_BOTTOM[channel] - BODY_TOP[channel]) * down / span;
        pixel |= static_cast<uint32_t>(value) << (16 - 8 * channel);
    }
    return pixel;
}

// Each pixel the rounded mean of the two by two pixels under it, clamped at
// the edges once a side is down to 1.
SLevelPixels HalveLevel(const SLevelPixels& level) {
    SLevelPixels half{std::max(1, level.width / 2), std::max(1, level.height / 2), {}};
    half.pixels.resize(static_cast<size_t>(half.width) * static_cast<size_t>(half.height));
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            const int left = 2 * x;
            const int right = std::min(2 * x + 1, level.width - 1);
            const int top = 2 * y;
            const int bottom = std::min(2 * y + 1, level.height - 1);
            const uint32_t under[4] = {level.pixels[static_cast<size_t>(top * level.width + left)],
                                       level.pixels[static_cast<size_t>(top * level.width + right)],
                                       level.pixels[static_cast<size_t>(bottom * level.width + left)],
                                       level.pixels[static_cast<size_t>(bottom * level.width + right)]};
            uint32_t pixel = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t sum = 2;
                for (uint32_t each : under)
                    sum += each >> shift & 0xFF;
                pixel |= (sum / 4) << shift;
            }
            half.pixels[static_cast<size_t>(y * half.width + x)] = pixel;
        }
    }
    return half;
}

}  // namespace

std::vector<uint8_t> MakeWindowTexture() {
    std::vector<SLevelPixels> chain(1, {WINDOW_TEXTURE_SIDE, WINDOW_TEXTURE_SIDE, {}});
    for (int y = 0; y < WINDOW_TEXTURE_SIDE; ++y) {
        for (int x = 0; x < WINDOW_TEXTURE_SIDE; ++x)
            chain[0].pixels.push_back(WindowPixel(x, y, WINDOW_TEXTURE_SIDE));
    }
    while (chain.back().width > 1 || chain.back().height > 1)
        chain.push_back(HalveLevel(chain.back()));
    std::vector<SDDSLevel> levels;
    for (const SLevelPixels& level : chain)
        levels.push_back({level.width, level.height, level.pixels});
    // The chain is whole by construction, so the writer always takes it.
    return *NImageFiles::EncodeDDS(TEXTURE_FORMAT_A8R8G8B8, levels);
}
