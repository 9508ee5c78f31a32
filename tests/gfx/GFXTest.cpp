// The graphics engine and its managers before anything is drawn: what the
// program sets is kept and read back, and the managers publish their settings.
#include "gfx/GFX.h"

#include <gtest/gtest.h>

#include <string>

#include "gfx/ResourceManagers.h"
#include "tests/support/GlobalVarText.h"

namespace {

class CFont : public CTRefCount<IGFXFont> {
public:
    void SwapData(ISharedResource* /*other*/) override {}
    uint32_t GetRefCount() override { return GetRefCountWord(); }
    const char* GetSharedResourceName() override { return ""; }
    void SetSharedResourceName(const char* /*name*/) override {}
    bool Load(int /*flag*/) override { return true; }
    void Unload() override {}
};

TEST(GFXTest, TheGraphicsEngineKeepsItsModeAndSettings) {
    CRefPtr<CGFX> gfx = new CGFX;
    EXPECT_FALSE(gfx->SetMode(1024, 768, 32, 0, 2, 0));  // not initialised
    EXPECT_FALSE(gfx->Init("Another adapter", nullptr));
    ASSERT_TRUE(gfx->Init(nullptr, nullptr));
    EXPECT_FALSE(gfx->SetMode(0, 768, 32, 0, 2, 0));
    ASSERT_TRUE(gfx->SetMode(1024, 768, 16, 0, 1, 0));
    RECT rect = {};
    EXPECT_EQ(gfx->GetScreenRect(&rect), &rect);
    EXPECT_EQ(rect.right, 1024);
    EXPECT_EQ(rect.bottom, 768);
    EXPECT_EQ(gfx->GetBitsPerPixel(), 16);
    EXPECT_EQ(gfx->GetDisplayModes()[0].bitsPerPixel, 0);

    CMatrix4 projection = {};
    projection.m[0] = 2.0f / 1024;
    projection.m[15] = 1;
    EXPECT_TRUE(gfx->SetProjectionMatrix(projection));
    EXPECT_EQ(gfx->GetProjectionMatrix()->m[0], 2.0f / 1024);
    EXPECT_TRUE(gfx->SetCullMode(2));
    EXPECT_EQ(gfx->GetCullMode(), 2);
    gfx->SetOptBuffers(true);
    EXPECT_TRUE(gfx->AreOptBuffersOn());
    gfx->SetGamma(0.1f, -0.2f, 0.3f);
    float brightness = 0, contrast = 0, gamma = 0;
    gfx->GetGamma(&brightness, &contrast, &gamma);
    EXPECT_EQ(brightness, 0.1f);
    EXPECT_EQ(contrast, -0.2f);
    EXPECT_EQ(gamma, 0.3f);
    D3DGAMMARAMP ramp = {};
    EXPECT_TRUE(gfx->SetGammaRamp(&ramp, true));
}

TEST(GFXTest, TheGraphicsEngineHoldsItsCurrentFont) {
    CRefPtr<CGFX> gfx = new CGFX;
    CRefPtr<CFont> first = new CFont;
    CRefPtr<CFont> second = new CFont;
    gfx->SetFont(first);
    EXPECT_EQ(first->GetRefCountWord(), 2u);
    gfx->SetFont(second);
    EXPECT_EQ(first->GetRefCountWord(), 1u);
    EXPECT_EQ(second->GetRefCountWord(), 2u);
    EXPECT_EQ(gfx->GetFont(), second.Get());
    gfx.Reset();
    EXPECT_EQ(second->GetRefCountWord(), 1u);
}

TEST(GFXTest, TextureQualityChoosesAndPublishesTheSuffix) {
    const struct {
        int quality;
        const char* suffix;
    } CASES[] = {{3, "_h.dds"}, {1, "_c.dds"}, {2, "_l.dds"}, {0, "_l.dds"}, {4, "_l.dds"}, {-1, "_l.dds"}};
    CRefPtr<CTextureManager> textures = new CTextureManager;
    for (const auto& test : CASES) {
        textures->SetTextureQuality(test.quality);
        EXPECT_EQ(textures->GetExtension(), test.suffix) << test.quality;
        EXPECT_EQ(GlobalVarText("SharedResource.Texture.Ext"), test.suffix) << test.quality;
    }
    EXPECT_STREQ(textures->GetTextureName(nullptr), "default");
}

TEST(GFXTest, MeshAndFontManagersPublishTheirExtensions) {
    CRefPtr<CMeshManager> meshes = new CMeshManager;
    CRefPtr<CFontManager> fonts = new CFontManager;
    EXPECT_TRUE(meshes->Init());
    EXPECT_TRUE(fonts->Init());
    EXPECT_EQ(GlobalVarText("SharedResource.Mesh.Ext"), "");
    EXPECT_EQ(GlobalVarText("SharedResource.Font.Metrics.Ext"), "\\1.tfd");
    EXPECT_EQ(meshes->GetMesh("meshes\\tank"), nullptr);
    EXPECT_EQ(fonts->GetFont("fonts\\medium"), nullptr);
}

}  // namespace
