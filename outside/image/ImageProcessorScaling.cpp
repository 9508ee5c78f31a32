// Scaling through stb_image_resize, and colour correction.

#include <stb_image_resize.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "outside/image/Image.h"
#include "outside/image/ImageProcessor.h"

namespace {

constexpr int ALPHA_CHANNEL = 3;

// Method numbers are the resizer's own enum values, so a listed one is cast straight across.
// Everything else, 0 included, becomes the default.
stbir_filter FilterOfMethod(int method) {
    switch (method) {
        case STBIR_FILTER_BOX:
        case STBIR_FILTER_TRIANGLE:
        case STBIR_FILTER_CUBICBSPLINE:
        case STBIR_FILTER_CATMULLROM:
        case STBIR_FILTER_MITCHELL:
            return static_cast<stbir_filter>(method);
        default:
            return STBIR_FILTER_DEFAULT;
    }
}

// Also brings an infinite sum, which huge but finite corrections can produce, back to 0 or 1.
float Clamp01(float value) { return value < 0.0F ? 0.0F : (value > 1.0F ? 1.0F : value); }

}  // namespace

IImage* CImageProcessor::ScaleImage(IImage* image, int width, int height, int method) {
    if (image == nullptr || image->GetPixels() == nullptr || !NImageFiles::IsImageSize(width, height))
        return nullptr;
    const int fromWidth = image->GetWidth();
    const int fromHeight = image->GetHeight();
    // The source's sides are bounded too, which keeps the row stride in int range: at most 16384 *
    // 4 = 65536 bytes.
    if (!NImageFiles::IsImageSize(fromWidth, fromHeight))
        return nullptr;
    auto scaled = std::make_unique<CImage>(width, height);
    const stbir_filter filter = FilterOfMethod(method);
    // The pixels' bytes are blue, green, red, alpha: the resizer treats the
    // three colours alike, and weighs them by alpha so that the colour of a
    // transparent pixel does not bleed into its neighbours.
    const int done = stbir_resize_uint8_generic(
        reinterpret_cast<const unsigned char*>(image->GetPixels()), fromWidth, fromHeight, fromWidth * 4,
        reinterpret_cast<unsigned char*>(scaled->GetPixels()), width, height, width * 4, 4, ALPHA_CHANNEL, 0,
        STBIR_EDGE_CLAMP, filter, STBIR_COLORSPACE_LINEAR, nullptr);
    // The resizer returns 0 on failure; the unique_ptr then frees the unfinished picture.
    if (done == 0)
        return nullptr;
    return scaled.release();
}

IImage* CImageProcessor::CorrectColors(IImage* image, float brightness, float contrast, float gamma) {
    if (image == nullptr || image->GetPixels() == nullptr || !std::isfinite(brightness) ||
        !std::isfinite(contrast) || !std::isfinite(gamma) || gamma < 0.0F)
        return nullptr;
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    if (!NImageFiles::IsImageSize(width, height))
        return nullptr;
    auto corrected = std::make_unique<CImage>(width, height);
    // The lookup below works in place on this copy, so the caller's image is left unchanged.
    corrected->CopyFrom(image, 0, 0, 0);
    // Gamma 0 must skip the power, since 1 / gamma would divide by zero; gamma 1 would change
    // nothing.
    const bool power = gamma != 0.0F && gamma != 1.0F;
    if (brightness == 0.0F && contrast == 0.0F && !power)
        return corrected.release();
    // A channel has only 256 possible values, so the formula runs once for each and the pixels
    // just look theirs up.
    std::array<uint32_t, 256> levels = {};
    for (size_t level = 0; level < levels.size(); ++level) {
        // With contrast 0.5 and brightness 0, level 100 gives (0.392 - 0.5) * 1.5 + 0.5 = 0.338,
        // stored as 86, while level 240 gives 1.16 and is clamped to 255.
        float value =
            Clamp01((static_cast<float>(level) / 255.0F - 0.5F) * (1.0F + contrast) + 0.5F + brightness);
        // The value is already clamped here, because pow of a negative base with a fractional
        // exponent is not a number. Gamma 2 turns 0.25 into 0.5.
        if (power)
            value = Clamp01(std::pow(value, 1.0F / gamma));
        levels[level] = static_cast<uint32_t>(std::lround(value * 255.0F));
    }
    uint32_t* pixels = corrected->GetPixels();
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t pixel = pixels[i];
        // Alpha stays in place under its mask; each colour is shifted down to index the table,
        // then back to its own byte.
        pixels[i] = (pixel & 0xFF000000) | levels[pixel >> 16 & 0xFF] << 16 | levels[pixel >> 8 & 0xFF] << 8 |
                    levels[pixel & 0xFF];
    }
    return corrected.release();
}
