/*
 * Turns one picture into the bytes of a DDS file that holds its smaller levels too. The picture
 * becomes the first entry of a chain, HalveLevel derives each further entry from the last one, and
 * the chain then goes to the DDS writer in one call, largest level first.
 */
#include "tools/textures/MipChain.h"

#include <algorithm>
#include <utility>

#include "outside/image/DDSWriter.h"
#include "outside/image/IImageProcessor.h"

namespace {

struct SLevelPixels {
    int width;
    int height;
    std::vector<uint32_t> pixels;
};

// Each pixel the rounded mean of the two by two pixels under it, clamped at
// the edges once a side is down to 1.
SLevelPixels HalveLevel(const SLevelPixels& level) {
    // The sides shrink independently and stop at 1, so 8 by 2 gives 4 by 1, then 2 by 1, then 1 by
    // 1.
    SLevelPixels half{std::max(1, level.width / 2), std::max(1, level.height / 2), {}};
    half.pixels.resize(static_cast<size_t>(half.width) * static_cast<size_t>(half.height));
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            const int left = 2 * x;
            // The clamp matters only for a side of 1, where the same column counts twice. An odd
            // side above 1 drops its last column: width 5 reads columns 0 to 3.
            const int right = std::min(2 * x + 1, level.width - 1);
            const int top = 2 * y;
            const int bottom = std::min(2 * y + 1, level.height - 1);
            const uint32_t under[4] = {level.pixels[static_cast<size_t>(top * level.width + left)],
                                       level.pixels[static_cast<size_t>(top * level.width + right)],
                                       level.pixels[static_cast<size_t>(bottom * level.width + left)],
                                       level.pixels[static_cast<size_t>(bottom * level.width + right)]};
            uint32_t pixel = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                // Starting at 2 rounds to nearest: 1, 2, 2 and 2 sum to 9 and give 2. Four times
                // 255 gives 1022 / 4 = 255, so no channel spills into the next.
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

std::vector<uint8_t> EncodeWithMipChain(int width, int height, std::vector<uint32_t> pixels) {
    std::vector<SLevelPixels> chain(1, {width, height, std::move(pixels)});
    while (chain.back().width > 1 || chain.back().height > 1)
        chain.push_back(HalveLevel(chain.back()));
    std::vector<SDDSLevel> levels;
    for (const SLevelPixels& level : chain)
        levels.push_back({level.width, level.height, level.pixels});
    // The chain is whole by construction, so the writer always takes it.
    return *NImageFiles::EncodeDDS(TEXTURE_FORMAT_A8R8G8B8, levels);
}
