#include "outside/image/Image.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/outside/image/ImagePixels.h"

namespace {

TEST(ImageTest, FillSetsEveryPixel) {
    CRefPtr<CImage> image = new CImage(3, 2);
    image->Fill(0x80FF0011);
    EXPECT_EQ(PixelsOf(image), std::vector<uint32_t>(6, 0x80FF0011));
    image->Fill(0);
    EXPECT_EQ(PixelsOf(image), std::vector<uint32_t>(6, 0));
}

TEST(ImageTest, DuplicateIsIndependent) {
    CRefPtr<CImage> image = new CImage(2, 2);
    image->Fill(7);
    CRefPtr<IImage> copy = image->Duplicate();
    ASSERT_NE(copy.Get(), image.Get());
    EXPECT_EQ(copy->GetWidth(), 2);
    EXPECT_EQ(copy->GetHeight(), 2);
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
    EXPECT_TRUE(source->CopyFrom(source, 0, 0, 0));
    EXPECT_EQ(PixelsOf(source), (std::vector<uint32_t>{1, 2, 3, 4}));
}

}  // namespace
