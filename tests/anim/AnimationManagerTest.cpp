// The animation manager while no animation can be loaded.
#include "anim/AnimationManager.h"

#include <gtest/gtest.h>

#include <string>

#include "base/KavioBinding.h"
#include "kavio/IGlobalVars.h"

namespace {

std::string Var(const char* name) {
    const char* value = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)->GetVar(name);
    return value != nullptr ? value : "<missing>";
}

TEST(AnimationManagerTest, PublishesTheExtensionsOfItsFourKinds) {
    CRefPtr<CAnimationManager> animations = new CAnimationManager;
    EXPECT_TRUE(animations->Init());
    for (const char* name :
         {"SharedResource.Sprite.Animation.Ext", "SharedResource.ComplexSprite.Animation.Ext",
          "SharedResource.Mesh.Skeleton.Ext", "SharedResource.Mesh.Animation.Ext"})
        EXPECT_EQ(Var(name), "") << name;
    EXPECT_EQ(animations->Clear(SHARED_CLEAR_UNREFERENCED, 0, 0), 0);
}

}  // namespace
