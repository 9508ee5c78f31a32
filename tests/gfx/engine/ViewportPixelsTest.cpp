// The engine's viewport on the real OpenGL device, read back as pixels: a
// Clear without rectangles colours exactly the viewport, and popping the
// viewport stack gives the next Clear the whole screen again.
#include <cstdint>

#include "gfx/engine/GraphicsEngine.h"
#include "tests/gfx/engine/EngineTestSupport.h"

namespace {

constexpr D3DCOLOR AROUND_VIEWPORT = 0xFF204060;
constexpr D3DCOLOR MARKED = 0xFFE0C0A0;
constexpr D3DCOLOR WHOLE = 0xFF10A030;
constexpr int MODE_WIDTH = 640;
constexpr int MODE_HEIGHT = 480;

class ViewportPixelsTest : public testing::Test {
protected:
    void TearDown() override {
        // The device and its OpenGL context go before the next test starts one.
        engine.Reset();
        RemoveGlobalVars("GFX.");
    }

    // Presents the frame and takes the window's picture.
    CRefPtr<CTestImage> Shot() {
        CRefPtr<CTestImage> image = new CTestImage(MODE_WIDTH, MODE_HEIGHT, 0);
        EXPECT_TRUE(engine->Present());
        EXPECT_TRUE(engine->TakeScreenshot(image));
        return image;
    }

    CRefPtr<IGFX> engine = new CGraphicsEngine;
};

TEST_F(ViewportPixelsTest, ClearColoursTheViewportAndPopGivesBackTheScreen) {
    ASSERT_TRUE(engine->Init(nullptr, nullptr));
    ASSERT_TRUE(engine->SetMode(MODE_WIDTH, MODE_HEIGHT, 32, 0, 2, 0));
    ASSERT_TRUE(engine->Clear(0, nullptr, D3DCLEAR_TARGET, AROUND_VIEWPORT, 1.0f, 0));
    engine->PushViewport();
    ASSERT_TRUE(engine->SetViewport(10, 20, 100, 50, 0, 1));
    ASSERT_TRUE(engine->Clear(0, nullptr, D3DCLEAR_TARGET, MARKED, 1.0f, 0));
    const CRefPtr<CTestImage> inside = Shot();

    ASSERT_TRUE(engine->PopViewport());
    ASSERT_TRUE(engine->Clear(0, nullptr, D3DCLEAR_TARGET, WHOLE, 1.0f, 0));
    const CRefPtr<CTestImage> whole = Shot();

    for (int y = 0; y < MODE_HEIGHT; ++y) {
        for (int x = 0; x < MODE_WIDTH; ++x) {
            const bool marked = x >= 10 && x < 110 && y >= 20 && y < 70;
            ASSERT_EQ(inside->Pixels()[y * MODE_WIDTH + x] & COLOUR_BITS,
                      (marked ? MARKED : AROUND_VIEWPORT) & COLOUR_BITS)
                << "in the viewport's frame at " << x << "," << y;
            ASSERT_EQ(whole->Pixels()[y * MODE_WIDTH + x] & COLOUR_BITS, WHOLE & COLOUR_BITS)
                << "after the pop at " << x << "," << y;
        }
    }
}

}  // namespace
