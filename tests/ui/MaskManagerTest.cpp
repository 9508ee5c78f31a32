// The mask manager while no mask can be loaded.
#include "ui/MaskManager.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/GlobalVarText.h"

namespace {

TEST(MaskManagerTest, PublishesItsExtensionAndKeepsItsModes) {
    CRefPtr<CMaskManager> masks = new CMaskManager;
    EXPECT_TRUE(masks->Init());
    // The extension is read back as a global variable, not from the manager, so the name is
    // checked along with the value.
    EXPECT_EQ(GlobalVarText("SharedResource.Mask.Ext"), ".tga");
    masks->SetSerialMode(SHARE_SERIAL_MERGE);
    masks->SetReloadMode(SHARE_RELOAD_ALWAYS);
    EXPECT_EQ(masks->GetSerialMode(), SHARE_SERIAL_MERGE);
    EXPECT_EQ(masks->GetReloadMode(), SHARE_RELOAD_ALWAYS);
    // No mask was loaded, so even clearing everything answers 0.
    EXPECT_EQ(masks->Clear(SHARED_CLEAR_ALL, 0, 0), 0);
}

}  // namespace
