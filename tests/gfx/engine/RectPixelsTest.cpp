// Rectangles of DrawRects on the real OpenGL device, read back as pixels:
// drawn half transparent over black, so that a pixel drawn twice shows
// brighter, an outline lights every pixel of its border once, its corners
// included, and a filled rectangle every pixel from its top left up to but
// not including its bottom right, once.
#include <cstdint>

#include "gfx/engine/GraphicsEngine.h"
#include "tests/gfx/engine/EngineTestSupport.h"

namespace {

constexpr int RECT_SCREEN_WIDTH = 200;
constexpr int RECT_SCREEN_HEIGHT = 200;
constexpr D3DCOLOR BLACK = 0xFF000000;
// Half white: once over black gives 0x80, twice 0xC0.
constexpr D3DCOLOR HALF_WHITE = 0x80FFFFFF;
constexpr uint32_t DRAWN_ONCE = 0x808080;
// Blends by the source alpha and takes the diffuse colour where no texture is set.
constexpr int BLEND_PRESET = 3;
constexpr int CULL_NONE = 1;  // Direct3D's D3DCULL_NONE

struct SRectCase {
    const char* name;
    bool filled;
    int left, top, right, bottom;
};

const SRectCase RECT_CASES[] = {
    {"outline", false, 90, 130, 140, 170},
    {"filled", true, 20, 30, 61, 47},
};

bool DrawnOnce(const SRectCase& rect, int x, int y) {
    if (rect.filled)
        return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
    const bool inside = x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
    const bool border = x == rect.left || x == rect.right || y == rect.top || y == rect.bottom;
    return inside && border;
}

class RectPixelsTest : public testing::Test {
protected:
    void TearDown() override {
        // The device and its OpenGL context go before the next test starts one.
        engine.Reset();
        RemoveGlobalVars("GFX.");
    }

    CRefPtr<IGFX> engine = new CGraphicsEngine;
};

TEST_F(RectPixelsTest, EveryPixelOfARectangleIsDrawnOnce) {
    ASSERT_TRUE(engine->Init(nullptr, nullptr));
    ASSERT_TRUE(engine->SetMode(RECT_SCREEN_WIDTH, RECT_SCREEN_HEIGHT, 32, 0, 2, 0));
    // Units are pixels around the screen's centre, as the 2D view expects.
    const CMatrix4 pixels = {{2.0f / RECT_SCREEN_WIDTH, 0, 0, 0, 0, 2.0f / RECT_SCREEN_HEIGHT, 0, 0, 0, 0,
                              0.5f, 0.25f, 0, 0, 0, 1}};
    for (const SRectCase& rect : RECT_CASES) {
        SCOPED_TRACE(rect.name);
        const SDrawRect record = {static_cast<float>(rect.left),
                                  static_cast<float>(rect.top),
                                  static_cast<float>(rect.right),
                                  static_cast<float>(rect.bottom),
                                  0,
                                  0,
                                  1,
                                  1,
                                  HALF_WHITE,
                                  0,
                                  0};
        ASSERT_TRUE(engine->Clear(0, nullptr, D3DCLEAR_TARGET, BLACK, 1.0f, 0));
        ASSERT_TRUE(engine->BeginScene());
        ASSERT_TRUE(engine->SetProjectionMatrix(pixels));
        ASSERT_TRUE(engine->Begin2D());
        ASSERT_TRUE(engine->SetDepthMode(0, 0));
        ASSERT_TRUE(engine->SetCullMode(CULL_NONE));
        ASSERT_TRUE(engine->ApplyRenderStatePreset(BLEND_PRESET));
        ASSERT_TRUE(engine->SetTexture(0, nullptr));
        ASSERT_TRUE(engine->DrawRects(&record, 1, rect.filled));
        ASSERT_TRUE(engine->End2D());
        ASSERT_TRUE(engine->EndScene());
        CRefPtr<CTestImage> image = new CTestImage(RECT_SCREEN_WIDTH, RECT_SCREEN_HEIGHT, 0);
        ASSERT_TRUE(engine->Present());
        ASSERT_TRUE(engine->TakeScreenshot(image));
        int wrong = 0;
        for (int y = 0; y < RECT_SCREEN_HEIGHT; ++y)
            for (int x = 0; x < RECT_SCREEN_WIDTH; ++x) {
                const uint32_t pixel = image->Pixels()[y * RECT_SCREEN_WIDTH + x] & COLOUR_BITS;
                const uint32_t wanted = DrawnOnce(rect, x, y) ? DRAWN_ONCE : 0;
                if (pixel != wanted && ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is 0x" << std::hex << pixel << ", not 0x"
                                  << wanted;
            }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
