// The graphics engine's hold on its font, and the managers' published settings.
#include "gfx/engine/GraphicsEngine.h"

#include <gtest/gtest.h>

#include <string>

#include "gfx/ResourceManagers.h"
#include "tests/support/GlobalVarText.h"
#include "tests/support/NullModules.h"

namespace {

TEST(GFXTest, TheGraphicsEngineHoldsItsCurrentFont) {
    CRefPtr<CGraphicsEngine> gfx = new CGraphicsEngine;
    CRefPtr<CNullGFXFont> first = new CNullGFXFont;
    CRefPtr<CNullGFXFont> second = new CNullGFXFont;
    gfx->SetFont(first);
    EXPECT_EQ(first->GetRefCountWord(), 2u);
    gfx->SetFont(second);
    EXPECT_EQ(first->GetRefCountWord(), 1u);
    EXPECT_EQ(second->GetRefCountWord(), 2u);
    gfx.Reset();
    EXPECT_EQ(second->GetRefCountWord(), 1u);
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
