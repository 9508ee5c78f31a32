// Buttons of a screen file shaped by a mask read from its file: the real
// manager, the real masks and the image module's stand-in under the windows.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TreeTestSupport.h"
#include "tests/ui/masks/MaskTestSupport.h"
#include "tests/ui/window/ContainerTestSupport.h"
#include "ui/IUIButton.h"
#include "ui/bridges/BasicBridges.h"
#include "ui/masks/MaskManager.h"
#include "ui/window/InputCodes.h"

namespace {

// Both appearances a click goes through, in the texture's texels.
std::string Looks(const char* texture, int width, int height) {
    const std::string look = std::string("<Texture>") + texture + "</Texture><Maps x1=\"0\" y1=\"0\" x2=\"" +
                             std::to_string(width) + "\" y2=\"" + std::to_string(height) +
                             "\"/><Mask>masks\\button</Mask>";
    return "<States><item><AppearanceNormal>" + look + "</AppearanceNormal><AppearancePushed>" + look +
           "</AppearancePushed></item></States>";
}

// A button of the screen file at (x, 0), `size` pixels to a texel.
std::string Button(int id, int x, const char* texture, int width, int height, int size) {
    return "<item ClassTypeID=\"" + std::to_string(CLASS_ID_UI_BUTTON) + "\" ElementID=\"" +
           std::to_string(id) + "\" PositionFlag=\"17\"><WindowPos x=\"" + std::to_string(x) +
           "\" y=\"0\"/><WindowSize x=\"" + std::to_string(width * size) + "\" y=\"" +
           std::to_string(height * size) + "\"/>" + Looks(texture, width, height) + "</item>";
}

// Ten pixels to a texel; the small button's texture has the mask's size,
// the large one's is larger.
constexpr int TEXEL = 10;
constexpr float LARGE_X = 100;

class MaskedWindowTest : public CWindowFixture {
protected:
    MaskedWindowTest() {
        AddTexture("ui\\small", "small", 4, 2);
        AddTexture("ui\\large", "large", 8, 8);
        pMasks->Init();
        oServices.WriteMask("masks\\button", 4, 2, FOUR_BY_TWO);
        ReadTree("<base PositionFlag=\"17\"><WindowSize x=\"640\" y=\"480\"/><Children>" +
                     Button(2, 0, "ui\\small", 4, 2, TEXEL) +
                     Button(3, static_cast<int>(LARGE_X), "ui\\large", 8, 8, TEXEL) + "</Children></base>",
                 [&](IDataTree* tree) { pDialog->SerializeTree(tree); });
        const CTRect<float> screen = {0, 0, 640, 480};
        pDialog->Reposition(&screen);
    }

    // A click on the middle of a texel of the button whose left edge is at x.
    bool Click(float x, int column, int row) {
        const CVec2 point = {x + static_cast<float>(column * TEXEL + TEXEL / 2),
                             static_cast<float>(row * TEXEL + TEXEL / 2)};
        return pDialog->OnButtonDown(&point, LEFT_BUTTON);
    }

    // The module's classes first, since they bring the fake mask back over
    // the real one that the services then put in place.
    const bool bModuleClasses = [] {
        AddUIModuleClasses();
        return true;
    }();
    SMaskServices oServices;
    CRefPtr<CMaskManager> pMasks = new CMaskManager;
    CRegistrySlot oMasksSlot{SINGLETON_MASK_MANAGER, pMasks.Get()};
    // Owned, as a screen's root is: its children hold it in turn.
    COwnerPtr<CUIDialogBridge> pDialog = new CUIDialogBridge;
};

TEST_F(MaskedWindowTest, AClickHitsOnlyWhereTheMaskIsNotZero) {
    EXPECT_EQ(oServices.pImages->nReads, 1) << "one mask for every appearance of both buttons";
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) {
            const bool opaque = FOUR_BY_TWO[static_cast<size_t>(row * 4 + column)] != 0;
            EXPECT_EQ(Click(0, column, row), opaque) << column << ", " << row;
        }
    }
}

TEST_F(MaskedWindowTest, AMaskSmallerThanItsTextureIsNeverReadBeyondItsBytes) {
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const bool opaque =
                column < 4 && row < 2 && FOUR_BY_TWO[static_cast<size_t>(row * 4 + column)] != 0;
            EXPECT_EQ(Click(LARGE_X, column, row), opaque) << column << ", " << row;
        }
    }
}

TEST_F(MaskedWindowTest, AHeldMaskSurvivesClearingTheUnheldAndShapesNothingOnceEmptied) {
    oServices.WriteMask("masks\\unheld", 1, 1, {1});
    ASSERT_NE(pMasks->GetMask("masks\\unheld"), nullptr);
    EXPECT_EQ(pMasks->Clear(SHARED_CLEAR_UNREFERENCED, 0, 0), 1) << "the mask no window holds";
    EXPECT_FALSE(Click(0, 0, 0));
    EXPECT_EQ(pMasks->Clear(SHARED_CLEAR_ALL, 0, 0), 1);
    EXPECT_TRUE(Click(0, 0, 0)) << "the rectangle decides";
    EXPECT_TRUE(Click(LARGE_X, 7, 7));
}

}  // namespace
