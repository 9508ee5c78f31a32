/*
 * Tests filters that change a picture in place: convolution with a kernel, a box blur, modulation
 * by a tiled noise, and copying the inside pixels of another picture. A pixel is inside if its
 * alpha is at or above the threshold. Expected values are worked out by hand on tiny pictures,
 * except for the box blur, which is held against the convolution.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/mapgen/images/Filters.h"
#include "outside/image/Image.h"
#include "tests/game/mapgen/images/ImageTestSupport.h"

namespace {

class FiltersTest : public CImageModuleTest {};

// The height follows from the number of weights: three weights make a 3 by 1 kernel at width 3 and
// a 1 by 3 kernel at width 1. The count must be a multiple of the width, or the copy would run
// past the grid. Width 0 is kept from the division and gives an empty kernel.
CTArray2D<int32_t> Kernel(int sizeX, const std::vector<int32_t>& weights) {
    CTArray2D<int32_t> kernel;
    kernel.SetSizes(sizeX, sizeX > 0 ? static_cast<int>(weights.size()) / sizeX : 0);
    std::copy(weights.begin(), weights.end(), kernel.Data());
    return kernel;
}

constexpr uint32_t Red(uint32_t level) { return Opaque(level, 0, 0); }

struct SFilterCase {
    const char* name;
    int width;
    std::vector<uint32_t> pixels;
    int kernelX;
    std::vector<int32_t> weights;
    std::vector<uint32_t> expected;
};

TEST_F(FiltersTest, ConvolvesWithEdgesRepeatedOutwards) {
    // Sums are divided by the total weight and cut to whole numbers. With edges repeated, the box
    // gives (0 + 0 + 90) / 3 = 30 at the left, and (40 + 40 + 80) / 3 = 53 in the alpha case. In
    // the last case the sums are -200, 600 and -200, and the negative ones become 255 as well, not
    // 0.
    const SFilterCase cases[] = {
        {"a 3 by 3 box on one pixel gives it back",
         1,
         {0x80102030},
         3,
         std::vector<int32_t>(9, 1),
         {0x80102030}},
        {"a box averages, repeating the edge pixels",
         3,
         {Red(0), Red(90), Red(180)},
         3,
         {1, 1, 1},
         {Red(30), Red(90), Red(150)}},
        {"the kernel is not mirrored across",
         3,
         {Red(10), Red(20), Red(30)},
         3,
         {0, 0, 1},
         {Red(20), Red(30), Red(30)}},
        {"the kernel is not mirrored down",
         1,
         {Red(10), Red(20), Red(30)},
         1,
         {1, 0, 0},
         {Red(10), Red(10), Red(20)}},
        {"alpha comes from the centre pixel",
         2,
         {0x10000000 | 40, 0xF0000000 | 80},
         3,
         {1, 1, 1},
         {0x10000000 | 53, 0xF0000000 | 66}},
        {"sums beyond a byte, or below 0, are limited to 255",
         3,
         {Red(0), Red(200), Red(0)},
         3,
         {-1, 3, -1},
         {Red(255), Red(255), Red(255)}},
    };
    for (const SFilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRefPtr<IImage> image = Picture(c.width, c.pixels);
        ASSERT_TRUE(ApplyFilter(image, Kernel(c.kernelX, c.weights)));
        EXPECT_EQ(PixelsOf(image), c.expected);
    }
}

TEST_F(FiltersTest, AKernelWithoutACentreOrWeightIsRefused) {
    // A centre needs odd sides, and weights that sum to 0 would leave nothing to divide by.
    const struct {
        const char* name;
        int kernelX;
        std::vector<int32_t> weights;
    } cases[] = {
        {"empty", 0, {}},
        {"even width", 2, {1, 1}},
        {"even height", 1, {1, 1}},
        {"weights summing to 0", 3, {1, -1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRefPtr<IImage> image = Picture(2, {Red(1), Red(2)});
        EXPECT_FALSE(ApplyFilter(image, Kernel(c.kernelX, c.weights)));
        // A refusal must come before the first pixel is changed.
        EXPECT_EQ(PixelsOf(image), (std::vector<uint32_t>{Red(1), Red(2)}));
    }
}

// The box filter is the convolution with a kernel of ones, pixel for
// pixel, for windows narrower and wider than the picture.
TEST_F(FiltersTest, TheBoxFilterIsTheConvolutionWithOnes) {
    std::vector<uint32_t> pixels(13 * 7);
    // The product cut to 32 bits scatters values over all four channels and is the same on each
    // run.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint32_t>(i * 2654435761u);
    // The picture is 13 by 7, so 9 exceeds its height only, while 15 and 31 exceed both sides and
    // lean heavily on the repeated edges.
    for (const int size : {1, 3, 5, 9, 15, 31}) {
        SCOPED_TRACE(size);
        CRefPtr<IImage> boxed = Picture(13, pixels);
        CRefPtr<IImage> convolved = Picture(13, pixels);
        ASSERT_TRUE(ApplyBoxFilter(boxed, size));
        ASSERT_TRUE(
            ApplyFilter(convolved, Kernel(size, std::vector<int32_t>(static_cast<size_t>(size * size), 1))));
        EXPECT_EQ(PixelsOf(boxed), PixelsOf(convolved));
    }
    // Adding 2 keeps the parity of the limit, so an odd limit gives a size that is refused for its
    // width and not for being even.
    for (const int size : {0, 2, -1, MAX_BOX_FILTER_SIZE + 2}) {
        SCOPED_TRACE(size);
        CRefPtr<IImage> image = Picture(13, pixels);
        EXPECT_FALSE(ApplyBoxFilter(image, size));
        EXPECT_EQ(PixelsOf(image), pixels);
    }
}

struct SModulateCase {
    const char* name;
    std::vector<uint32_t> pixels;  // three in a row
    std::vector<uint32_t> noise;   // two in a row, tiled
    std::vector<uint32_t> expected;
};

TEST_F(FiltersTest, ModulatesInsidePixelsByTheTiledNoiseOverItsMean) {
    // Each value is multiplied by its noise and divided by that channel's mean. Noise of 50 and
    // 150 has the mean 100, so 100 becomes 50 or 150, and 200 × 150 / 100 = 300 is limited to 255.
    // The third pixel meets the first noise pixel again. In the last case 0x64 is 100 and 0x96 is
    // 150.
    const SModulateCase cases[] = {
        {"each channel by its noise over the mean, tiled",
         std::vector<uint32_t>(3, Opaque(100, 60, 10)),
         {Opaque(50, 30, 20), Opaque(150, 90, 0)},
         {Opaque(50, 30, 20), Opaque(150, 90, 0), Opaque(50, 30, 20)}},
        {"a channel whose mean is 0 keeps its value",
         std::vector<uint32_t>(3, Opaque(100, 60, 10)),
         {Opaque(50, 0, 10), Opaque(150, 0, 10)},
         {Opaque(50, 60, 10), Opaque(150, 60, 10), Opaque(50, 60, 10)}},
        {"products beyond a byte are limited",
         std::vector<uint32_t>(3, Opaque(200, 0, 0)),
         {Opaque(50, 0, 0), Opaque(150, 0, 0)},
         {Opaque(100, 0, 0), Opaque(255, 0, 0), Opaque(100, 0, 0)}},
        {"pixels below the threshold and alpha stay",
         {0x7F640000, 0x80640000, 0x7F640000},
         {Opaque(50, 0, 0), Opaque(150, 0, 0)},
         {0x7F640000, 0x80960000, 0x7F640000}},
    };
    for (const SModulateCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRefPtr<IImage> image = Picture(3, c.pixels);
        ASSERT_TRUE(ModulateImage(image, Picture(2, c.noise), 0x80));
        EXPECT_EQ(PixelsOf(image), c.expected);
    }
}

TEST_F(FiltersTest, ANoiseWithoutPixelsChangesNothing) {
    CRefPtr<IImage> image = Filled(2, 2, Red(9));
    for (const auto& [width, height] : {std::pair{0, 3}, std::pair{3, 0}, std::pair{0, 0}}) {
        CRefPtr<IImage> noise = new CImage(width, height);
        // Threshold 0 counts all pixels as inside, so only the empty noise can keep them
        // unchanged.
        EXPECT_FALSE(ModulateImage(image, noise, 0));
    }
    EXPECT_FALSE(ModulateImage(image, nullptr, 0));
    EXPECT_EQ(PixelsOf(image), std::vector<uint32_t>(4, Red(9)));
}

TEST_F(FiltersTest, CopiesOnlyTheSourcesInsidePixels) {
    CRefPtr<IImage> destination = Picture(2, {1, 2, 3, 4});
    // A larger source lends only its pixels over the destination.
    CRefPtr<IImage> source =
        Picture(3, {0x80AAAAAA, 0x7FBBBBBB, 0xFF000000, 0x00CCCCCC, 0xFFDDDDDD, 0xFF000000});
    ASSERT_TRUE(CopyOpaquePixels(destination, source, 0x80));
    // The second row starts at source index 3, not 2. Stepping by the destination's width would
    // bring in the opaque 0xFF000000 of the third column.
    EXPECT_EQ(PixelsOf(destination), (std::vector<uint32_t>{0x80AAAAAA, 2, 3, 0xFFDDDDDD}));
}

// Blocks that are not drawn are left unread unless 0 counts as inside.
TEST_F(FiltersTest, ACopyOverDrawnBlocksReadsOnlyThose) {
    constexpr int WIDTH = 40;  // two blocks a row
    CRefPtr<IImage> source = Filled(WIDTH, 2, 0);
    source->GetPixels()[3] = 0xFF000003;
    // Column 35 lies in the second block, as blocks are 32 pixels wide; only the first is marked
    // below.
    source->GetPixels()[WIDTH + 35] = 0xFF000035;  // planted, unmarked
    CDrawnBlocks drawn(WIDTH, 2);
    drawn.Mark(3, 0);
    // At 0x80 the unmarked block is skipped and the destination keeps its 7. At 0 even an empty
    // pixel is to be copied, so skipping would lose pixels and the planted one is read.
    const struct {
        uint32_t threshold;
        uint32_t first;
        uint32_t planted;
    } cases[] = {{0x80, 0xFF000003, 7}, {0, 0xFF000003, 0xFF000035}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threshold);
        CRefPtr<IImage> destination = Filled(WIDTH, 2, 7);
        ASSERT_TRUE(CopyOpaquePixels(destination, source, c.threshold, drawn));
        EXPECT_EQ(destination->GetPixels()[3], c.first);
        EXPECT_EQ(destination->GetPixels()[WIDTH + 35], c.planted);
    }
}

TEST_F(FiltersTest, ASmallerSourceIsRefusedWithNothingCopied) {
    for (const auto& [width, height] : {std::pair{1, 2}, std::pair{2, 1}}) {
        CRefPtr<IImage> destination = Filled(2, 2, 7);
        // The source is opaque and the threshold 0, so only its size stands in the way; one side
        // too short is enough.
        EXPECT_FALSE(CopyOpaquePixels(destination, Filled(width, height, 0xFFFFFFFF), 0));
        EXPECT_EQ(PixelsOf(destination), std::vector<uint32_t>(4, 7));
    }
    CRefPtr<IImage> destination = Filled(2, 2, 7);
    EXPECT_FALSE(CopyOpaquePixels(destination, nullptr, 0));
}

}  // namespace
