// A static window of the interface module drawn through the screens' drawing
// visitor on the real OpenGL device: read from a screen file of the test's
// own, with the sample's window texture and a text from the text manager in
// the sample's medium font, and cut by its bound rectangle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/outside/screens/ScreenPixelsFixture.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/support/UIFakes.h"
#include "ui/bridges/BasicBridges.h"

namespace {

// The window covers 20..148 across and 40..104 down; the texture's upper
// half stretched twice over it; the text at its top left.
constexpr const char* WINDOW = R"(<?xml version="1.0"?>
<base PositionFlag="17" ElementID="3" VisibleFlag="1" ActiveFlag="1" CurrentState="0" Background="1" FontSize="1">
    <WindowPos x="20" y="40"/>
    <WindowSize x="128" y="64"/>
    <States>
        <item>
            <AppearanceNormal>
                <Texture>textures\ui\window</Texture>
                <Maps x1="0" y1="0" x2="64" y2="32"/>
            </AppearanceNormal>
            <TextKey>caption</TextKey>
        </item>
    </States>
</base>)";
constexpr CTRect<float> WINDOW_RECT = {20, 40, 148, 104};
// Cuts the window on every side but the left, and the text's top.
constexpr CTRect<float> BOUND = {10, 46, 100, 90};
constexpr CTRect<float> SHOWN = {20, 46, 100, 90};
// Per channel, between two draws of the same texels.
constexpr int REDRAW_TOLERANCE = 2;

bool InsideWindowRect(const CTRect<float>& rect, int x, int y) {
    return static_cast<float>(x) >= rect.x1 && static_cast<float>(x) < rect.x2 &&
           static_cast<float>(y) >= rect.y1 && static_cast<float>(y) < rect.y2;
}

class StaticWindowPixelsTest : public CScreenPixelsFixture {
protected:
    void SetUp() override {
        CScreenPixelsFixture::SetUp();
        AddTextClasses();
        pTexts->AddString("caption", L"Paused");
        ReadTree(WINDOW, [&](IDataTree* tree) { pWindow->SerializeTree(tree); });
        const CTRect<float> screen = {0, 0, WIDTH, HEIGHT};
        pWindow->Reposition(&screen);
    }

    // The window holds textures and a font of the device, which goes next.
    void TearDown() override {
        pWindow.Reset();
        CScreenPixelsFixture::TearDown();
    }

    CRefPtr<CTestImage> DrawWindow() {
        return Screen([&](CUIDrawingVisitor& visitor) { pWindow->Visit(&visitor); });
    }

    CRefPtr<CFakeTextManager> pTexts = new CFakeTextManager;
    CRegistrySlot oTextsSlot{SINGLETON_TEXT_MANAGER, pTexts.Get()};
    CRefPtr<IUIElement> pWindow = new CUIStaticBridge;
};

// Inside the bound the window shows as it does uncut, with its text; outside
// it nothing is touched. The text alone, told apart by a draw without it,
// lies inside the bound too.
TEST_F(StaticWindowPixelsTest, ABoundWindowLeavesThePixelsOutsideItsBoundUntouched) {
    CRefPtr<CTestImage> whole = DrawWindow();
    pWindow->SetBoundRect(&BOUND);
    CRefPtr<CTestImage> bound = DrawWindow();
    pWindow->SetStateText(-1, L"");
    CRefPtr<CTestImage> untitled = DrawWindow();

    int worst = 0;
    std::string worstAt;
    int shown = 0;
    int text = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const uint32_t pixel = Pixel(*bound, x, y);
            const std::string at = std::to_string(x) + "," + std::to_string(y);
            if (!InsideWindowRect(SHOWN, x, y)) {
                EXPECT_EQ(pixel, 0u) << "pixel " << at;
                EXPECT_EQ(Pixel(*untitled, x, y), 0u) << "pixel " << at;
                continue;
            }
            shown += Pixel(*whole, x, y) != 0 ? 1 : 0;
            text += pixel != Pixel(*untitled, x, y) ? 1 : 0;
            for (int channel = 0; channel < 3; ++channel) {
                const int difference =
                    std::abs(Channel(pixel, channel) - Channel(Pixel(*whole, x, y), channel));
                if (difference > worst) {
                    worst = difference;
                    worstAt = at;
                }
            }
        }
    }
    EXPECT_LE(worst, REDRAW_TOLERANCE) << "at pixel " << worstAt;
    EXPECT_GT(shown, (SHOWN.x2 - SHOWN.x1) * (SHOWN.y2 - SHOWN.y1) / 2) << "the window shows";
    EXPECT_GT(text, 20) << "the text shows";
    int outsideWindow = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x)
            outsideWindow += !InsideWindowRect(WINDOW_RECT, x, y) && Pixel(*whole, x, y) != 0 ? 1 : 0;
    }
    EXPECT_EQ(outsideWindow, 0) << "uncut, the window keeps to its rectangle";
}

}  // namespace
