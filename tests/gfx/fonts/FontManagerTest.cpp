// The font manager: fonts shared by name and loaded once, reloaded on every
// get in reload mode 2, never kept when their metrics cannot be read.
#include "gfx/fonts/FontManager.h"

#include <gtest/gtest.h>

#include "tests/gfx/fonts/FontTestSupport.h"
#include "tests/support/GlobalVarText.h"

namespace {

class FontManagerTest : public CFontFixture {
protected:
    void TearDown() override {
        // The manager lets go of its fonts first, while the texture manager and the registry slot
        // that the base fixture takes down are still in place.
        pManager.Reset();
        CFontFixture::TearDown();
    }

    CRefPtr<CFontManager> pManager = new CFontManager;
};

TEST_F(FontManagerTest, InitPublishesTheMetricsExtension) {
    // SetUp has already set this variable, so it is removed first; otherwise the check below would
    // pass even if Init published nothing.
    RemoveGlobalVars("SharedResource.Font.");
    EXPECT_TRUE(pManager->Init());
    EXPECT_EQ(GlobalVarText("SharedResource.Font.Metrics.Ext"), "\\1.tfd");
}

TEST_F(FontManagerTest, AFontIsLoadedOnceAndSharedByName) {
    WriteFont("fonts\\medium", ThreeGlyphMetrics());
    IGFXFont* medium = pManager->GetFont("fonts\\medium");
    ASSERT_NE(medium, nullptr);
    EXPECT_EQ(medium->GetRefCount(), static_cast<uint32_t>(REF_OWNING)) << "the caller gets no reference";
    EXPECT_EQ(pManager->GetFont("fonts\\medium"), medium);

    SFontMetrics taller = ThreeGlyphMetrics();
    taller.header.height = 40;
    WriteFont("fonts\\medium", taller);
    EXPECT_EQ(pManager->GetFont("fonts\\medium")->GetHeight(), 16) << "not read again in reload mode 1";
    pManager->SetReloadMode(SHARE_RELOAD_ALWAYS);
    // In this mode the get reads the file again, but into the same object: the pointer handed out
    // earlier stays the font's, and its height goes from 16 to 40.
    EXPECT_EQ(pManager->GetFont("fonts\\medium"), medium);
    EXPECT_EQ(medium->GetHeight(), 40);
}

TEST_F(FontManagerTest, AFontWithoutMetricsIsNotKept) {
    EXPECT_EQ(pManager->GetFont("fonts\\missing"), nullptr);
    EXPECT_EQ(pManager->GetFont(nullptr), nullptr);
    EXPECT_EQ(pManager->Clear(SHARED_CLEAR_ALL, 0, 0), 0) << "no entry was made";
}

}  // namespace
