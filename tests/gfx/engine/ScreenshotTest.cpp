// TakeScreenshot copies the screen rectangle of the front buffer into an image.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/gfx/engine/EngineTestSupport.h"

namespace {

// Fills the front buffer with pixels that encode their own position, takes screenshots through the
// engine and compares what lands in the image. Images start out filled with this value, which no
// desktop pixel has because their top byte is 0xFF, so a pixel that was not written can be told
// apart. The fixture places the window away from the desktop's corner, so a copy that ignored the
// window position would show.
constexpr uint32_t UNTOUCHED = 0x12345678;

// Every pixel of the desktop tells where it is.
D3DCOLOR Picture(UINT x, UINT y) { return 0xFF000000u | (y << 12) | x; }

class ScreenshotTest : public CEngineFixture {
protected:
    void SetUp() override {
        d3d->frontBuffer = Picture;
        // A 64 x 48 window at (100, 50) on the 1024 x 768 desktop.
        StartDevice(64, 48, 32, 0, 2, 0);
        // The desktop pixel at (100, 50), 0xFF032064, must become the first pixel of the image.
        engine->SetWindowPosition(100, 50);
        d3d->log.clear();
    }

    static bool Untouched(const CTestImage& image) {
        return std::all_of(image.Pixels().begin(), image.Pixels().end(),
                           [](uint32_t pixel) { return pixel == UNTOUCHED; });
    }
};

TEST_F(ScreenshotTest, TheScreenRectangleIsCopiedTopRowFirst) {
    CRefPtr<CTestImage> image = new CTestImage(64, 48, UNTOUCHED);
    ASSERT_TRUE(engine->TakeScreenshot(image));
    for (int row = 0; row < 48; ++row) {
        for (int column = 0; column < 64; ++column)
            ASSERT_EQ(image->Pixels()[row * 64 + column], Picture(100 + column, 50 + row))
                << column << ", " << row;
    }
    // The engine must not keep a reference to the image after the call.
    EXPECT_EQ(image->GetRefCountWord(), 1u);
    const std::vector<std::string> expected = {"GetAdapterDisplayMode 0", "CreateImageSurface 1024 768 21",
                                               "GetFrontBuffer", "LockRect 100 50 164 98 8810", "UnlockRect"};
    // Each search starts at the previous match, so other calls may lie between the expected ones
    // but their order is fixed. The locked rectangle ends at 100 + 64 = 164 and 50 + 48 = 98.
    auto at = d3d->log.begin();
    for (const std::string& line : expected) {
        at = std::find(at, d3d->log.end(), line);
        ASSERT_NE(at, d3d->log.end()) << line << " missing or out of order";
    }
}

// Rows follow each other at the screen's width of 64, not at the image's 80. The first 3072 of the
// 4800 pixels are written, the other 1728 stay as they were.
TEST_F(ScreenshotTest, ALargerImageGetsTheRowsPackedAtItsStart) {
    CRefPtr<CTestImage> image = new CTestImage(80, 60, UNTOUCHED);
    ASSERT_TRUE(engine->TakeScreenshot(image));
    const std::vector<uint32_t>& pixels = image->Pixels();
    for (int row = 0; row < 48; ++row) {
        for (int column = 0; column < 64; ++column)
            ASSERT_EQ(pixels[row * 64 + column], Picture(100 + column, 50 + row)) << column << ", " << row;
    }
    EXPECT_TRUE(
        std::all_of(pixels.begin() + 64 * 48, pixels.end(), [](uint32_t p) { return p == UNTOUCHED; }));
}

TEST_F(ScreenshotTest, AnImageSmallerThanTheScreenRectangleIsRefused) {
    const struct {
        // The 48 x 64 case has as many pixels as the screen, so comparing areas would not be
        // enough.
        int width;
        int height;
    } CASES[] = {{63, 48}, {64, 47}, {48, 64}, {1, 1}, {0, 0}};
    for (const auto& test : CASES) {
        CRefPtr<CTestImage> image = new CTestImage(test.width, test.height, UNTOUCHED);
        EXPECT_FALSE(engine->TakeScreenshot(image)) << test.width << "x" << test.height;
        EXPECT_TRUE(Untouched(*image)) << test.width << "x" << test.height;
    }
}

TEST_F(ScreenshotTest, AScreenRectangleOffTheDisplayFails) {
    // The right edge would be at 1000 + 64 = 1064, beyond the desktop's 1024.
    engine->SetWindowPosition(1000, 0);
    CRefPtr<CTestImage> image = new CTestImage(64, 48, UNTOUCHED);
    EXPECT_FALSE(engine->TakeScreenshot(image));
    EXPECT_TRUE(Untouched(*image));
}

}  // namespace
