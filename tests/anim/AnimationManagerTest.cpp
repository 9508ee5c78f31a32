// The animation manager while no animation can be loaded.
#include "anim/AnimationManager.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/GlobalVarText.h"

namespace {

TEST(AnimationManagerTest, PublishesTheExtensionsOfItsFourKinds) {
    CRefPtr<CAnimationManager> animations = new CAnimationManager;
    EXPECT_TRUE(animations->Init());
    for (const char* name :
         {"SharedResource.Sprite.Animation.Ext", "SharedResource.ComplexSprite.Animation.Ext",
          "SharedResource.Mesh.Skeleton.Ext", "SharedResource.Mesh.Animation.Ext"})
        EXPECT_EQ(GlobalVarText(name), "") << name;
    EXPECT_EQ(animations->Clear(SHARED_CLEAR_UNREFERENCED, 0, 0), 0);
}

}  // namespace
