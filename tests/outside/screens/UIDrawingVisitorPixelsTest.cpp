// The screens' drawing visitor on the real OpenGL device: quads, textured
// with the sample's window texture or not, cover exactly the pixels their
// records name, and a text lands inside its rectangle in its colour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/IGFXTexture.h"
#include "gfx/text/GFXText.h"
#include "platform/d3d8/gl/readback/TextureReadback.h"
#include "tests/outside/screens/ScreenPixelsFixture.h"
#include "tests/support/UIFakes.h"

namespace {

constexpr const char* WINDOW_TEXTURE = "textures\\ui\\window";
constexpr int TEXTURE_SIZE = 64;
constexpr int QUADS_MODE = 3;
// Per channel, between the device's blend and the same blend reckoned here.
constexpr int BLEND_TOLERANCE = 2;

bool InsideDrawRect(const SDrawRect& rect, int x, int y) {
    return static_cast<float>(x) >= rect.left && static_cast<float>(x) < rect.right &&
           static_cast<float>(y) >= rect.top && static_cast<float>(y) < rect.bottom;
}

using UIDrawingVisitorPixelsTest = CScreenPixelsFixture;

// The texture's rectangle maps texel for pixel, so each pixel shows its
// texel blended over black by its alpha; the untextured rectangles show
// their diffuse colour, the second lit by its specular colour. Every other
// pixel stays black.
TEST_F(UIDrawingVisitorPixelsTest, QuadsCoverThePixelsTheirRecordsName) {
    IGFXTexture* texture = pTextures->GetTexture(WINDOW_TEXTURE);
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->GetD3DTexture(), nullptr);
    std::vector<BYTE> texels;
    ASSERT_TRUE(ReadTextureLevel(texture->GetD3DTexture(), 0, texels));
    ASSERT_EQ(texels.size(), static_cast<size_t>(TEXTURE_SIZE) * TEXTURE_SIZE * 4);

    const SDrawRect textured = {20, 30, 84, 94, 0, 0, 1, 1, 0xFFFFFFFF, 0xFF000000, 0};
    const SDrawRect plain[] = {
        {120, 40, 160, 90, 0, 0, 1, 1, 0xFF3060C0, 0, 0},
        {200, 100, 250, 131, 0, 0, 1, 1, 0xFF400000, 0x00004020, 0},
    };
    const uint32_t plainColours[] = {0x3060C0, 0x404020};
    CRefPtr<CTestImage> image = Screen([&](CUIDrawingVisitor& visitor) {
        visitor.DrawRects(texture, QUADS_MODE, &textured, 1);
        visitor.DrawRects(nullptr, QUADS_MODE, plain, 2);
    });

    int worst = 0;
    std::string worstAt;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const uint32_t pixel = Pixel(*image, x, y);
            uint32_t expected = 0;
            if (InsideDrawRect(textured, x, y)) {
                const BYTE* texel = &texels[(static_cast<size_t>(y - 30) * TEXTURE_SIZE + (x - 20)) * 4];
                const float alpha = static_cast<float>(texel[3]) / 255.0f;
                for (int channel = 0; channel < 3; ++channel)
                    expected |= static_cast<uint32_t>(std::lround(texel[2 - channel] * alpha))
                                << (16 - 8 * channel);
            }
            for (int i = 0; i < 2; ++i)
                expected = InsideDrawRect(plain[i], x, y) ? plainColours[i] : expected;
            for (int channel = 0; channel < 3; ++channel) {
                const int difference = std::abs(Channel(pixel, channel) - Channel(expected, channel));
                if (difference > worst) {
                    worst = difference;
                    worstAt = std::to_string(x) + "," + std::to_string(y);
                }
            }
        }
    }
    EXPECT_LE(worst, BLEND_TOLERANCE) << "at pixel " << worstAt;
}

// The rectangle's edges are cut to whole pixels; the text's colour is the
// visitor's, whatever the text had.
TEST_F(UIDrawingVisitorPixelsTest, ATextLandsInsideItsRectangleInItsColour) {
    constexpr uint32_t GREEN = 0x00FF00;
    IGFXFont* font = pFonts->GetFont("fonts\\medium");
    ASSERT_NE(font, nullptr);
    CRefPtr<CFakeText> words = new CFakeText;
    words->SetText(L"Paused. Paused. Paused. Paused.");
    CRefPtr<CGFXText> text = new CGFXText;
    text->SetText(words);
    text->SetFont(font);
    text->SetColor(0xFFFFFFFF);
    const CTRect<float> rect = {40.7f, 100.2f, 120.9f, 130.6f};
    CRefPtr<CTestImage> image = Screen([&](CUIDrawingVisitor& visitor) {
        visitor.DrawText(text, &rect, 2, 0xFF000000 | GREEN, TEXT_DRAW_LEFT);
    });
    int inside = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const uint32_t pixel = Pixel(*image, x, y);
            if (pixel == 0)
                continue;
            EXPECT_TRUE(x >= 40 && x < 120 && y >= 100 && y < 130) << "pixel " << x << "," << y;
            EXPECT_EQ(pixel & ~GREEN, 0u) << "pixel " << x << "," << y;
            ++inside;
        }
    }
    EXPECT_GT(inside, 50);
}

// An element that draws directly fills its rectangle with red.
class CRedElement : public CRecordingUIContainer {
public:
    void Draw(IGFX* gfx) override {
        const D3DRECT rect = {100, 60, 140, 100};
        gfx->Clear(1, &rect, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    }
};

// Asked for before the quads, the element still draws after them, over them.
TEST_F(UIDrawingVisitorPixelsTest, AnElementDrawnLaterDrawsOverThePass) {
    const SDrawRect blue = {80, 40, 120, 80, 0, 0, 1, 1, 0xFF0000FF, 0, 0};
    CRefPtr<CRedElement> element = new CRedElement;
    CRefPtr<CTestImage> image = Screen([&](CUIDrawingVisitor& visitor) {
        visitor.DrawLater(element);
        visitor.DrawRects(nullptr, QUADS_MODE, &blue, 1);
    });
    EXPECT_EQ(Pixel(*image, 110, 70), 0xFF0000u) << "both";
    EXPECT_EQ(Pixel(*image, 90, 50), 0x0000FFu) << "the quad alone";
    EXPECT_EQ(Pixel(*image, 130, 90), 0xFF0000u) << "the element alone";
}

}  // namespace
