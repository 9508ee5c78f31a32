/*
 * Checks the image class itself: filling, duplicating, copying one image into another, and how
 * much memory a large picture really occupies. Pixels are one array in row order, so a pixel's
 * index is y * width + x, and a new image reads as zero throughout. The memory test compares the
 * process's resident size before and after, so its steps must stay in that order.
 */
#include "outside/image/Image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include <unistd.h>

#include "tests/outside/image/ImagePixels.h"

namespace {

// The process's resident bytes, from the second field of /proc/self/statm.
size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    size_t resident = 0;
    statm >> pages >> resident;
    // The kernel counts in pages, so the figure is scaled by the page size of the running system.
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

TEST(ImageTest, FillSetsEveryPixel) {
    CRefPtr<CImage> image = new CImage(3, 2);
    image->Fill(0x80FF0011);
    EXPECT_EQ(PixelsOf(image), std::vector<uint32_t>(6, 0x80FF0011));
    image->Fill(0);
    EXPECT_EQ(PixelsOf(image), std::vector<uint32_t>(6, 0));
}

// A layer of the largest minimap is mostly empty: its untouched pixels must
// read as black without taking memory.
TEST(ImageTest, ALargePictureTakesMemoryOnlyWhereItIsWritten) {
    constexpr int SIDE = 4096;
    constexpr size_t ROW_BYTES = SIDE * sizeof(uint32_t);
    constexpr size_t PICTURE_BYTES = ROW_BYTES * SIDE;
    // Measured before the image exists, so that the growth includes its allocation.
    const size_t before = ResidentBytes();
    CRefPtr<CImage> image = new CImage(SIDE, SIDE);
    uint32_t* pixels = image->GetPixels();
    uint32_t black = 0;
    // Samples 64 pixels along the diagonal, 1 MiB apart or slightly more. Joining them with OR
    // keeps any bit that is set and makes sure the reads are really used.
    for (size_t row = 0; row < SIDE; row += 64)
        black |= pixels[row * SIDE + row];
    EXPECT_EQ(black, 0u);
    // One row is 16 KiB of a 64 MiB picture. The limit of an eighth, 8 MiB, leaves ample space for
    // unrelated growth but fails if the whole buffer is touched.
    for (size_t x = 0; x < SIDE; ++x)
        pixels[static_cast<size_t>(SIDE / 2) * SIDE + x] = 0xFF000000;
    const size_t grown = ResidentBytes() - before;
    EXPECT_LT(grown, PICTURE_BYTES / 8) << grown;
    EXPECT_EQ(pixels[static_cast<size_t>(SIDE / 2) * SIDE + 7], 0xFF000000);
}

TEST(ImageTest, DuplicateIsIndependent) {
    CRefPtr<CImage> image = new CImage(2, 2);
    image->Fill(7);
    CRefPtr<IImage> copy = image->Duplicate();
    ASSERT_NE(copy.Get(), image.Get());
    EXPECT_EQ(copy->GetWidth(), 2);
    EXPECT_EQ(copy->GetHeight(), 2);
    // The original changes after the copy was made; shared pixels would show the 9 in the copy.
    image->GetPixels()[0] = 9;
    EXPECT_EQ(PixelsOf(copy), std::vector<uint32_t>(4, 7));
}

TEST(ImageTest, CopyFromPlacesTheSourceWhereItFits) {
    CRefPtr<CImage> source = new CImage(2, 2);
    for (uint32_t i = 0; i < 4; ++i)
        source->GetPixels()[i] = i + 1;
    struct SCase {
        int x;
        int y;
        int flags;
        bool fits;
        std::vector<uint32_t> pixels;
    };
    // The 2x2 source must lie wholly inside the 3x2 target. At x = 1 it covers columns 1 and 2 and
    // fits; at x = 2 it would need column 3, and the copy is refused as a whole instead of
    // clipped. Nonzero flags are refused as well, and a refusal leaves the target untouched.
    const SCase cases[] = {
        {0, 0, 0, true, {1, 2, 0, 3, 4, 0}},   {1, 0, 0, true, {0, 1, 2, 0, 3, 4}},
        {2, 0, 0, false, {0, 0, 0, 0, 0, 0}},  {0, 1, 0, false, {0, 0, 0, 0, 0, 0}},
        {-1, 0, 0, false, {0, 0, 0, 0, 0, 0}}, {0, -1, 0, false, {0, 0, 0, 0, 0, 0}},
        {0, 0, 1, false, {0, 0, 0, 0, 0, 0}},
    };
    for (const SCase& c : cases) {
        CRefPtr<CImage> target = new CImage(3, 2);
        EXPECT_EQ(target->CopyFrom(source, c.x, c.y, c.flags), c.fits) << c.x << "," << c.y;
        EXPECT_EQ(PixelsOf(target), c.pixels) << c.x << "," << c.y;
    }
    CRefPtr<CImage> target = new CImage(3, 2);
    EXPECT_FALSE(target->CopyFrom(nullptr, 0, 0, 0));
    // An image may be copied onto itself in place, and its pixels stay as they were.
    EXPECT_TRUE(source->CopyFrom(source, 0, 0, 0));
    EXPECT_EQ(PixelsOf(source), (std::vector<uint32_t>{1, 2, 3, 4}));
}

}  // namespace
