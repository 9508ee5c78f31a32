/*
 * Checks that an image accessor hands out rows pointing straight into the pixels of a
 * reference-counted picture, that attaching another picture replaces the rows, and that the
 * accessor keeps its picture alive.
 */
#include <gtest/gtest.h>

#include "base/RefCount.h"
#include "game/map/heights/ImageAccessor.h"
#include "outside/image/Image.h"

namespace {

TEST(ImageAccessorTest, RowsPointIntoThePicturesPixelsFirstRowFirst) {
    CRefPtr<CImage> image = new CImage(3, 2);
    CImageAccessor accessor;
    accessor.Attach(image);
    EXPECT_EQ(accessor.GetImage(), image.Get());
    ASSERT_EQ(accessor.GetRowCount(), 2u);
    EXPECT_EQ(accessor[0], image->GetPixels());
    // The picture is 3 pixels wide, so row 1 starts at pixel 3 and accessor[1][2] below is pixel 1
    // * 3 + 2 = 5.
    EXPECT_EQ(accessor[1], image->GetPixels() + 3);
    accessor[1][2] = 0xFF102030u;
    EXPECT_EQ(image->GetPixels()[5], 0xFF102030u);
}

TEST(ImageAccessorTest, AnotherOrNoPictureReplacesTheRows) {
    CRefPtr<CImage> small = new CImage(2, 1);
    CRefPtr<CImage> tall = new CImage(1, 4);
    CImageAccessor accessor;
    accessor.Attach(small);
    accessor.Attach(tall);
    ASSERT_EQ(accessor.GetRowCount(), 4u);
    EXPECT_EQ(accessor[3], tall->GetPixels() + 3);
    accessor.Attach(nullptr);
    EXPECT_EQ(accessor.GetImage(), nullptr);
    EXPECT_EQ(accessor.GetRowCount(), 0u);
    CRefPtr<CImage> empty = new CImage(0, 0);
    accessor.Attach(empty);
    EXPECT_EQ(accessor.GetImage(), empty.Get());
    EXPECT_EQ(accessor.GetRowCount(), 0u);
}

TEST(ImageAccessorTest, HoldsThePictureWhileItIsAttached) {
    CImageAccessor accessor;
    {
        CRefPtr<CImage> image = new CImage(2, 2);
        accessor.Attach(image);
    }
    // The local reference is gone by now, so the pixels are valid only through the accessor's own
    // reference.
    ASSERT_EQ(accessor.GetRowCount(), 2u);
    accessor[1][1] = 5;  // still there
    EXPECT_EQ(accessor.GetImage()->GetPixels()[3], 5u);
}

}  // namespace
