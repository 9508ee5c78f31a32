// The graphics engine's hold on its font.
#include "gfx/engine/GraphicsEngine.h"

#include <gtest/gtest.h>

#include "tests/support/NullModules.h"

namespace {

TEST(GFXTest, TheGraphicsEngineHoldsItsCurrentFont) {
    CRefPtr<CGraphicsEngine> gfx = new CGraphicsEngine;
    CRefPtr<CNullGFXFont> first = new CNullGFXFont;
    CRefPtr<CNullGFXFont> second = new CNullGFXFont;
    gfx->SetFont(first);
    // Two references: the test's own pointer and the engine's hold.
    EXPECT_EQ(first->GetRefCountWord(), 2u);
    gfx->SetFont(second);
    EXPECT_EQ(first->GetRefCountWord(), 1u);
    EXPECT_EQ(second->GetRefCountWord(), 2u);
    // Dropping the engine must also give back the font still set, or the second count would stay
    // at 2.
    gfx.Reset();
    EXPECT_EQ(second->GetRefCountWord(), 1u);
}

}  // namespace
