// The mask manager.
#include "ui/masks/MaskManager.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/GlobalVarText.h"

namespace {

TEST(MaskManagerTest, PublishesItsExtension) {
    CRefPtr<CMaskManager> masks = new CMaskManager;
    EXPECT_TRUE(masks->Init());
    EXPECT_EQ(GlobalVarText("SharedResource.Mask.Ext"), ".tga");
    EXPECT_EQ(masks->Clear(SHARED_CLEAR_ALL, 0, 0), 0);
}

}  // namespace
