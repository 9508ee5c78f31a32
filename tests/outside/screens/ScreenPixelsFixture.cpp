#include "tests/outside/screens/ScreenPixelsFixture.h"

#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "gfx/text/GFXText.h"
#include "tests/support/UIFakes.h"

namespace {

constexpr D3DCOLOR BLACK = 0xFF000000;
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

CRefPtr<CTestImage> CScreenPixelsFixture::Screen(const std::function<void(CUIDrawingVisitor&)>& draw) {
    const CMatrix4 pixels = {{2.0f / WIDTH, 0, 0, 0, 0, 2.0f / HEIGHT, 0, 0, 0, 0, 0.5f, 0.25f, 0, 0, 0, 1}};
    CUIDrawingVisitor visitor(pEngine);
    EXPECT_TRUE(pEngine->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, BLACK, 1.0f, 0));
    EXPECT_TRUE(pEngine->BeginScene());
    EXPECT_TRUE(pEngine->SetProjectionMatrix(pixels));
    EXPECT_TRUE(pEngine->Begin2D());
    EXPECT_TRUE(pEngine->SetDepthMode(DEPTH_OFF, LESS_OR_EQUAL));
    EXPECT_TRUE(pEngine->SetCullMode(CULL_CLOCKWISE));
    draw(visitor);
    visitor.DrawLateElements();
    EXPECT_TRUE(pEngine->End2D());
    EXPECT_TRUE(pEngine->EndScene());
    return PresentedImage();
}
