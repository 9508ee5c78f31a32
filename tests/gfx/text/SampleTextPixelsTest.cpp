// Text on the screen of the real OpenGL device, in the sample's medium font:
// a string shows its glyphs' texels where the pen puts them, crisp under
// either filter, and a text drawn into a rectangle leaves every pixel
// outside it untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "gfx/engine/GraphicsEngine.h"
#include "gfx/fonts/Font.h"
#include "gfx/fonts/Glyphs.h"
#include "gfx/text/GFXText.h"
#include "platform/d3d8/gl/readback/TextureReadback.h"
#include "tests/gfx/SampleDevice.h"
#include "tests/gfx/engine/EngineTestSupport.h"
#include "tests/gfx/text/TextTestSupport.h"

namespace {

constexpr int TEXT_SCREEN_WIDTH = 320;
constexpr int TEXT_SCREEN_HEIGHT = 240;
constexpr int TEXT_PRESET = 3;
constexpr int CULL_NONE = 1;  // Direct3D's D3DCULL_NONE
// The text preset's states with a linear filter in place of the point one.
constexpr int LINEAR_TEXT_PRESET = 8;
// Per channel, between a blend on the device and the same blend reckoned here.
constexpr int TOLERANCE = 2;

using SRGB = std::array<float, 3>;

// The glyph page's texels, top row first, blue, green, red and alpha.
struct SPage {
    int width = 0;
    int height = 0;
    std::vector<BYTE> bgra;

    const BYTE* Texel(float u, float v) const {
        const int x = std::clamp(static_cast<int>(std::floor(u * static_cast<float>(width))), 0, width - 1);
        const int y = std::clamp(static_cast<int>(std::floor(v * static_cast<float>(height))), 0, height - 1);
        return &bgra[(static_cast<size_t>(y) * width + x) * 4];
    }
};

// A white string as the device blends it over black: for every pixel that
// a glyph's quad covers as Direct3D samples, at the pixel's whole
// coordinates, that glyph's texel nearest to the same point, mixed in by
// its alpha over what earlier glyphs left.
std::vector<SRGB> ExpectedString(const char* text, int x, int y, const SFontMetrics& metrics,
                                 const SPage& page) {
    std::vector<SRGB> screen(static_cast<size_t>(TEXT_SCREEN_WIDTH) * TEXT_SCREEN_HEIGHT, SRGB{});
    const auto height = static_cast<float>(metrics.header.height);
    float pen = static_cast<float>(x);
    uint16_t previous = 0;
    for (const char* c = text; *c != 0; ++c) {
        const uint16_t code = NarrowCharCode(*c);
        const SFontGlyph& glyph = FindGlyph(metrics, code);
        const float left = pen + glyph.A + KerningOf(metrics, previous, code);
        for (int py = y; py < y + static_cast<int>(height); ++py) {
            for (int px = static_cast<int>(std::ceil(left)); static_cast<float>(px) < left + glyph.W; ++px) {
                const float across = (static_cast<float>(px) - left) / glyph.W;
                const float down = static_cast<float>(py - y) / height;
                const BYTE* texel = page.Texel(glyph.u1 + across * (glyph.u2 - glyph.u1),
                                               glyph.v1 + down * (glyph.v2 - glyph.v1));
                const float alpha = static_cast<float>(texel[3]) / 255.0f;
                SRGB& pixel = screen[static_cast<size_t>(py) * TEXT_SCREEN_WIDTH + px];
                for (int channel = 0; channel < 3; ++channel)
                    pixel[channel] =
                        static_cast<float>(texel[2 - channel]) * alpha + pixel[channel] * (1 - alpha);
            }
        }
        pen = left + glyph.B + glyph.C;
        previous = code;
    }
    return screen;
}

int Channel(uint32_t pixel, int channel) { return static_cast<int>(pixel >> (16 - 8 * channel) & 0xFF); }

// Every pixel within the tolerance of the expected blend, and enough of them lit.
void ExpectImage(const CTestImage& image, const std::vector<SRGB>& expected) {
    int worst = 0;
    size_t worstAt = 0;
    int lit = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        const uint32_t pixel = image.Pixels()[i];
        lit += (pixel & 0xFFFFFF) != 0 ? 1 : 0;
        for (int channel = 0; channel < 3; ++channel) {
            const int difference =
                std::abs(Channel(pixel, channel) - static_cast<int>(std::lround(expected[i][channel])));
            if (difference > worst) {
                worst = difference;
                worstAt = i;
            }
        }
    }
    EXPECT_LE(worst, TOLERANCE) << "at pixel " << worstAt % TEXT_SCREEN_WIDTH << ","
                                << worstAt / TEXT_SCREEN_WIDTH;
    EXPECT_GT(lit, 100) << "the string shows";
}

class SampleTextPixelsTest : public CSampleDeviceFixture {
protected:
    void SetUp() override {
        CSampleDeviceFixture::SetUp();
        ASSERT_TRUE(StartDevice(TEXT_SCREEN_WIDTH, TEXT_SCREEN_HEIGHT));
        pFont = dynamic_cast<CFont*>(pFonts->GetFont("fonts\\medium"));
        ASSERT_NE(pFont, nullptr);
        ASSERT_NE(pFont->GetPage(), nullptr);
    }

    // What `draw` leaves on a black screen, in 2D mode: vertices in pixels,
    // since the projection maps the 2D view's centred pixels to the screen.
    CRefPtr<CTestImage> Screen(const std::function<void()>& draw) {
        const CMatrix4 pixels = {{2.0f / TEXT_SCREEN_WIDTH, 0, 0, 0, 0, 2.0f / TEXT_SCREEN_HEIGHT, 0, 0, 0, 0,
                                  0.5f, 0.25f, 0, 0, 0, 1}};
        EXPECT_TRUE(pEngine->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, BLACK, 1.0f, 0));
        EXPECT_TRUE(pEngine->BeginScene());
        EXPECT_TRUE(pEngine->SetProjectionMatrix(pixels));
        EXPECT_TRUE(pEngine->Begin2D());
        // As screens draw: no depth test, and quads seen from either side.
        EXPECT_TRUE(pEngine->SetDepthMode(0, 0));
        EXPECT_TRUE(pEngine->SetCullMode(CULL_NONE));
        draw();
        EXPECT_TRUE(pEngine->End2D());
        EXPECT_TRUE(pEngine->EndScene());
        return PresentedImage();
    }

    CFont* pFont = nullptr;
};

TEST_F(SampleTextPixelsTest, AStringShowsItsGlyphsTexelsWhereThePenPutsThem) {
    constexpr const char* TEXT = "Hello, world";
    constexpr int X = 20;
    constexpr int Y = 30;
    IGFXTexture* texture = pFont->GetPage();
    SPage page = {texture->GetWidth(0), texture->GetHeight(0), {}};
    ASSERT_NE(texture->GetD3DTexture(), nullptr);
    ASSERT_TRUE(ReadTextureLevel(texture->GetD3DTexture(), 0, page.bgra));
    ASSERT_EQ(page.bgra.size(), static_cast<size_t>(page.width) * page.height * 4);

    const std::vector<SRGB> expected = ExpectedString(TEXT, X, Y, *pFont->GetMetrics(), page);
    // The glyphs' texture rectangles put each pixel on a texel's centre, so
    // a linear filter takes that texel alone as the point filter does.
    for (int preset : {TEXT_PRESET, LINEAR_TEXT_PRESET}) {
        SCOPED_TRACE(preset == TEXT_PRESET ? "point filter" : "linear filter");
        CRefPtr<CTestImage> image = Screen([&] {
            // Strings keep the caller's states: both presets blend by alpha.
            EXPECT_TRUE(pEngine->ApplyRenderStatePreset(preset));
            EXPECT_TRUE(pEngine->SetFont(pFont));
            EXPECT_TRUE(pEngine->DrawString(TEXT, X, Y, WHITE));
        });
        ExpectImage(*image, expected);
    }
}

TEST_F(SampleTextPixelsTest, ATextDrawnIntoARectangleLeavesThePixelsOutsideItBlack) {
    constexpr RECT RECTANGLE = {40, 100, 120, 115};
    CRefPtr<CTestTextSource> source = new CTestTextSource(L"Hello, world. Hello, world. Hello, world.");
    CRefPtr<CGFXText> text = new CGFXText;
    text->SetText(source);
    text->SetFont(pFont);
    text->SetColor(WHITE);
    // Five pixels up: the first line is cut at the top, the next one at the bottom.
    CRefPtr<CTestImage> image =
        Screen([&] { EXPECT_TRUE(pEngine->DrawText(text, RECTANGLE, -5, TEXT_DRAW_LEFT)); });
    int inside = 0;
    for (int y = 0; y < TEXT_SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < TEXT_SCREEN_WIDTH; ++x) {
            const bool lit =
                (image->Pixels()[static_cast<size_t>(y) * TEXT_SCREEN_WIDTH + x] & 0xFFFFFF) != 0;
            if (x >= RECTANGLE.left && x < RECTANGLE.right && y >= RECTANGLE.top && y < RECTANGLE.bottom)
                inside += lit ? 1 : 0;
            else
                EXPECT_FALSE(lit) << "pixel " << x << "," << y;
        }
    }
    EXPECT_GT(inside, 50);
}

}  // namespace
