/*
 * Turns the Shade bytes of the altitude grid into an opaque grey picture by stretching the range
 * found in the grid around level 127. The range is searched first, a flat grid is filled in one
 * call, and otherwise each pixel gets its own level.
 */
#include "game/mapgen/images/ShadeImage.h"

#include <algorithm>

#include "game/mapgen/images/PixelRows.h"

namespace {

constexpr uint32_t FLAT_GREY = 0xFF808080;

// Needs highest above lowest, as their difference is the divisor. With a range of 50 to 150 and a
// ratio of 0.5, shade 150 gives k = 1.5 and level 190, shade 50 gives k = 0.5 and level 63.
uint32_t GreyLevel(uint8_t shade, uint8_t lowest, uint8_t highest, float shadeRatio) {
    const float k = (static_cast<float>(shade - lowest) / static_cast<float>(highest - lowest) - 0.5f) *
                        2.0f * shadeRatio +
                    1.0f;
    const float level = 127.0f * k;
    // A ratio above 1 reaches past the byte, and a level that is not a
    // number must not reach the conversion at all.
    if (!(level >= 0.0f))
        return 0;
    return static_cast<uint32_t>(std::min(level, 255.0f));
}

}  // namespace

CRefPtr<IImage> CreateShadeImage(const CTArray2D<SAltitude>& altitudes, float shadeRatio, bool trim) {
    const int cut = trim ? 1 : 0;
    const int width = altitudes.GetSizeX() - cut;
    const int height = altitudes.GetSizeY() - cut;
    if (width < 1 || height < 1)
        return nullptr;
    CRefPtr<IImage> image = MakeImage(width, height);
    if (!image)
        return nullptr;
    // The search includes a trimmed column and row, so trimming does not alter the grey of the
    // remaining pixels.
    const auto [lowest, highest] = std::minmax_element(
        altitudes.Data(), altitudes.Data() + altitudes.Count(),
        [](const SAltitude& left, const SAltitude& right) { return left.Shade < right.Shade; });
    if (lowest->Shade == highest->Shade) {
        image->Fill(FLAT_GREY);
        return image;
    }
    const CPixelRows pixels(image);
    for (int y = 0; y < pixels.GetHeight(); ++y)
        for (int x = 0; x < pixels.GetWidth(); ++x) {
            const uint32_t level =
                GreyLevel(altitudes(x, y).Shade, lowest->Shade, highest->Shade, shadeRatio);
            pixels(x, y) = 0xFF000000 | level << 16 | level << 8 | level;
        }
    return image;
}
