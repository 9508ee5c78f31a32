// The sample's fonts, found by name through the font manager in the sample's
// archive, with their glyph pages from the texture manager on the real
// OpenGL device.
#include <gtest/gtest.h>

#include <string>

#include "gfx/fonts/Font.h"
#include "tests/gfx/SampleDevice.h"

namespace {

class SampleFontTest : public CSampleDeviceFixture {
protected:
    void SetUp() override {
        CSampleDeviceFixture::SetUp();
        ASSERT_TRUE(StartDevice(640, 480));
    }
};

TEST_F(SampleFontTest, EverySampleFontLoadsWithItsPageOnTheDevice) {
    int previousHeight = 0;
    for (const char* name : {"fonts\\small", "fonts\\medium", "fonts\\large"}) {
        SCOPED_TRACE(name);
        auto* font = dynamic_cast<CFont*>(pFonts->GetFont(name));
        ASSERT_NE(font, nullptr);
        EXPECT_GT(font->GetHeight(), previousHeight) << "the sizes grow";
        previousHeight = font->GetHeight();
        EXPECT_GT(font->GetLineSpacing(), font->GetHeight());
        EXPECT_GT(font->GetMetrics()->characters.size(), 180u);
        EXPECT_GT(font->GetTextWidth("Hello", 5), font->GetTextWidth("Hell", 4));

        IGFXTexture* page = font->GetPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page, pTextures->GetTexture((std::string(name) + "\\1").c_str()));
        EXPECT_GE(page->GetWidth(0), 128) << "the page itself, not the stand-in for a missing file";
        EXPECT_NE(page->GetD3DTexture(), nullptr);
    }
}

}  // namespace
