/*
 * Checks scaling and colour correction by giving the processor small images with known pixels and
 * comparing the complete results. Each test makes its own processor, fills a source through
 * MakeImage and reads the outcome with PixelsOf as one list, row after row. ASSERT guards a result
 * against null before its pixels are read, because EXPECT would let the test run on.
 */
#include "outside/image/ImageProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "outside/image/IImage.h"
#include "tests/outside/image/ImagePixels.h"

namespace {

// The caller must pass exactly width * height pixels and a size that CreateImage accepts: the copy
// runs to the end of the list without checking the image's bounds, and the new image is used
// without a null test.
CRefPtr<IImage> MakeImage(IImageProcessor* processor, int width, int height,
                          const std::vector<uint32_t>& pixels) {
    CRefPtr<IImage> image = processor->CreateImage(width, height);
    std::copy(pixels.begin(), pixels.end(), image->GetPixels());
    return image;
}

constexpr int BOX = 1;

TEST(ImageProcessorScalingTest, BoxFilterGivesExactValues) {
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    const uint32_t a = 0xFF000000, b = 0xFF204060, c = 0xFF81A1C1, d = 0xFFFFFFFF;
    CRefPtr<IImage> small = MakeImage(processor, 2, 2, {a, b, c, d});
    // Doubling the size repeats each source pixel in a 2x2 block, so no blended colour may appear.
    CRefPtr<IImage> up = processor->ScaleImage(small, 4, 4, BOX);
    ASSERT_NE(up.Get(), nullptr);
    ASSERT_EQ(up->GetWidth(), 4);
    ASSERT_EQ(up->GetHeight(), 4);
    EXPECT_EQ(PixelsOf(up), (std::vector<uint32_t>{a, a, b, b, a, a, b, b, c, c, d, d, c, c, d, d}));
    // Each 2x2 block averages to its own value.
    const uint32_t e = 0xFF102030, f = 0xFF302010;
    // The upper blocks mix two colours whose averages are whole numbers, so rounding plays no
    // part: {a, b, b, a} gives red (0 + 32 + 32 + 0) / 4 = 16 = 0x10, and {c, d, d, c} gives (129
    // + 255) / 2 = 192 = 0xC0.
    CRefPtr<IImage> large = MakeImage(processor, 4, 4, {a, b, c, d, b, a, d, c, e, e, f, f, e, e, f, f});
    CRefPtr<IImage> down = processor->ScaleImage(large, 2, 2, BOX);
    ASSERT_NE(down.Get(), nullptr);
    EXPECT_EQ(PixelsOf(down), (std::vector<uint32_t>{0xFF102030, 0xFFC0D0E0, e, f}));
}

TEST(ImageProcessorScalingTest, UnknownMethodsScaleAsTheDefault) {
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    std::vector<uint32_t> pixels;
    for (uint32_t i = 0; i < 25; ++i)
        pixels.push_back(0xFF000000u | (i * 37 % 256) << 16 | (i * 91 % 256) << 8 | (i * 13 % 256));
    CRefPtr<IImage> image = MakeImage(processor, 5, 5, pixels);
    // One size enlarges the 5x5 source and the other shrinks it, both by uneven ratios.
    for (const auto& [width, height] : {std::pair{11, 7}, std::pair{3, 2}}) {
        CRefPtr<IImage> byDefault = processor->ScaleImage(image, width, height, 0);
        ASSERT_NE(byDefault.Get(), nullptr);
        CRefPtr<IImage> byBox = processor->ScaleImage(image, width, height, BOX);
        // Without this difference the comparisons below would prove nothing, since a processor
        // that ignored the method would pass them too.
        EXPECT_NE(PixelsOf(byDefault), PixelsOf(byBox));
        for (int method : {-1, 6, 99}) {
            CRefPtr<IImage> scaled = processor->ScaleImage(image, width, height, method);
            ASSERT_NE(scaled.Get(), nullptr) << method;
            EXPECT_EQ(PixelsOf(scaled), PixelsOf(byDefault)) << method;
        }
    }
    // A null source, a zero side and a side one above the limit each give null.
    EXPECT_EQ(processor->ScaleImage(nullptr, 2, 2, 0), nullptr);
    EXPECT_EQ(processor->ScaleImage(image, 0, 2, 0), nullptr);
    EXPECT_EQ(processor->ScaleImage(image, 2, MAX_IMAGE_SIZE + 1, 0), nullptr);
}

TEST(ImageProcessorScalingTest, NeutralCorrectionCopiesTheImage) {
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    std::vector<uint32_t> pixels;
    // Each of the four channels runs through all 256 values, because 7 is odd and i * 7 % 256
    // therefore never repeats. A change to even one level would show.
    for (uint32_t i = 0; i < 256; ++i)
        pixels.push_back(i << 24 | i << 16 | (255 - i) << 8 | (i * 7 % 256));
    CRefPtr<IImage> image = MakeImage(processor, 16, 16, pixels);
    // Gamma 0 and gamma 1 must both leave the colours alone; 0 is not used as an exponent's
    // divisor.
    for (float gamma : {0.0F, 1.0F}) {
        CRefPtr<IImage> corrected = processor->CorrectColors(image, 0, 0, gamma);
        ASSERT_NE(corrected.Get(), nullptr);
        // Even when nothing changes the caller gets a separate image, so writing to the result
        // cannot alter the source.
        EXPECT_NE(corrected.Get(), image.Get());
        EXPECT_EQ(PixelsOf(corrected), pixels) << gamma;
    }
}

TEST(ImageProcessorScalingTest, CorrectionFollowsItsFormula) {
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    // The alphas 0x80, 0xFF and 0x10 must come through every case unchanged, as only the colours
    // are corrected. White shows the clamping: with brightness 0.25 it would reach 318.75 and
    // stays at 255.
    CRefPtr<IImage> image = MakeImage(processor, 4, 1, {0x80000000, 0xFF404040, 0x10808080, 0xFFFFFFFF});
    struct SCase {
        float brightness;
        float contrast;
        float gamma;
        std::vector<uint32_t> pixels;
    };
    const SCase cases[] = {
        // c + 0.25: 0x40 = 64 -> 64 + 63.75 = 127.75 -> 128.
        {0.25F, 0, 0, {0x80404040, 0xFF808080, 0x10C0C0C0, 0xFFFFFFFF}},
        // (c - 0.5) * 0.5 + 0.5: 255 -> 127.5 + 63.75 = 191.25 -> 191.
        {0, -0.5F, 0, {0x80404040, 0xFF606060, 0x10808080, 0xFFBFBFBF}},
        // c ^ (1 / 2): 64 / 255 -> 0.50098 -> 128.
        {0, 0, 2, {0x80000000, 0xFF808080, 0x10B5B5B5, 0xFFFFFFFF}},
    };
    for (const SCase& c : cases) {
        CRefPtr<IImage> corrected = processor->CorrectColors(image, c.brightness, c.contrast, c.gamma);
        ASSERT_NE(corrected.Get(), nullptr);
        EXPECT_EQ(PixelsOf(corrected), c.pixels) << c.brightness << " " << c.contrast << " " << c.gamma;
    }
    EXPECT_EQ(processor->CorrectColors(nullptr, 0, 0, 0), nullptr);
    EXPECT_EQ(processor->CorrectColors(image, 0, 0, -1), nullptr);
}

}  // namespace
