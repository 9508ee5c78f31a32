// The sample's fonts, found by name through the font manager in the sample's
// archive, with their glyph pages from the texture manager on the real
// OpenGL device.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "gfx/engine/GraphicsEngine.h"
#include "gfx/fonts/Font.h"
#include "gfx/fonts/FontManager.h"
#include "gfx/textures/TextureManager.h"
#include "tests/gfx/SampleStorage.h"
#include "tests/gfx/engine/EngineTestSupport.h"
#include "tests/gfx/fonts/FontTestSupport.h"
#include "tests/support/RegistrySlot.h"

namespace {

constexpr int HIGH_QUALITY = 3;

class SampleFontTest : public testing::Test {
protected:
    void SetUp() override {
        AddTextureClasses();
        AddFontClasses();
        ASSERT_TRUE(oSample.Get());
        oEngineSlot.emplace(SINGLETON_GFX, pEngine.Get());
        oTexturesSlot.emplace(SINGLETON_TEXTURE_MANAGER, pTextures.Get());
        ASSERT_TRUE(pEngine->Init(nullptr, nullptr));
        ASSERT_TRUE(pEngine->SetMode(640, 480, 32, 0, 2, 0));
        pTextures->SetTextureQuality(HIGH_QUALITY);
        pFonts->Init();
    }

    void TearDown() override {
        // The fonts, their pages and the OpenGL context go before the next
        // test starts one.
        pFonts.Reset();
        oTexturesSlot.reset();
        pTextures.Reset();
        oEngineSlot.reset();
        pEngine.Reset();
        RemoveGlobalVars("GFX.");
        RemoveGlobalVars("SharedResource.");
    }

    CSampleStorage oSample;
    CRefPtr<IGFX> pEngine = new CGraphicsEngine;
    CRefPtr<CTextureManager> pTextures = new CTextureManager;
    CRefPtr<CFontManager> pFonts = new CFontManager;
    std::optional<CRegistrySlot> oEngineSlot;
    std::optional<CRegistrySlot> oTexturesSlot;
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
