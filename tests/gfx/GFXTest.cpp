// The graphics engine's hold on its font, and the font manager's published setting.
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

TEST(GFXTest, TheFontManagerPublishesItsExtension) {
    CRefPtr<CFontManager> fonts = new CFontManager;
    EXPECT_TRUE(fonts->Init());
    EXPECT_EQ(GlobalVarText("SharedResource.Font.Metrics.Ext"), "\\1.tfd");
    EXPECT_EQ(fonts->GetFont("fonts\\medium"), nullptr);
}

}  // namespace
