/*
 * Runs one frame the way the screens draw and hands the pixels back. DrawFrame takes the engine
 * and size as arguments, so fixtures with a device of another size can share it, while Screen
 * applies it to this fixture's own device and then presents. Its engine calls are checked without
 * stopping, so a failed one is reported and the frame still reaches EndScene.
 */
#include "tests/outside/screens/ScreenPixelsFixture.h"

#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "gfx/text/GFXText.h"
#include "tests/support/UIFakes.h"

namespace {

constexpr int DEPTH_OFF = 0;
constexpr int LESS_OR_EQUAL = 0;
// Direct3D's D3DCULL_CW, which the program sets once it has its mode.
constexpr int CULL_CLOCKWISE = 2;

}  // namespace

void CScreenPixelsFixture::SetUp() {
    CSampleDeviceFixture::SetUp();
    ASSERT_TRUE(StartDevice(WIDTH, HEIGHT));
}

void CScreenPixelsFixture::AddTextClasses() {
    static const bool added = [] {
        static CBasicObjectFactory classes;
        classes.RegisterType<CGFXText>(CLASS_ID_GFX_TEXT);
        classes.RegisterType<CFakeText>(CLASS_ID_TEXT_STRING);
        GetKavioBinding().pSLS->AddFactory(&classes);
        return true;
    }();
    (void)added;
}

void CScreenPixelsFixture::DrawFrame(IGFX* engine, int width, int height, D3DCOLOR clear,
                                     const std::function<void(CUIDrawingVisitor&)>& draw) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Scales pixels to the two units that clip space spans: at width 320 a pixel is 2 / 320 =
    // 0.00625.
    const CMatrix4 pixels = {{2.0f / w, 0, 0, 0, 0, 2.0f / h, 0, 0, 0, 0, 0.5f, 0.25f, 0, 0, 0, 1}};
    CUIDrawingVisitor visitor(engine);
    EXPECT_TRUE(engine->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0));
    EXPECT_TRUE(engine->BeginScene());
    EXPECT_TRUE(engine->SetProjectionMatrix(pixels));
    EXPECT_TRUE(engine->Begin2D());
    EXPECT_TRUE(engine->SetDepthMode(DEPTH_OFF, LESS_OR_EQUAL));
    EXPECT_TRUE(engine->SetCullMode(CULL_CLOCKWISE));
    draw(visitor);
    // Comes after the pass so that kept elements land on top, and before End2D so that they still
    // draw in 2D mode.
    visitor.DrawLateElements();
    EXPECT_TRUE(engine->End2D());
    EXPECT_TRUE(engine->EndScene());
}

CRefPtr<CTestImage> CScreenPixelsFixture::Screen(const std::function<void(CUIDrawingVisitor&)>& draw) {
    DrawFrame(pEngine, WIDTH, HEIGHT, BLACK, draw);
    return PresentedImage();
}
