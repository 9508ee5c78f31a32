// The sound manager while it makes no sound.
#include "sfx/SoundManager.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/GlobalVarText.h"

namespace {

TEST(SoundManagerTest, PublishesItsExtensionAndMakesNoSound) {
    CRefPtr<CSoundManager> sounds = new CSoundManager;
    EXPECT_TRUE(sounds->Init());
    EXPECT_EQ(GlobalVarText("SharedResource.Sound.Ext"), ".wav");
    EXPECT_EQ(sounds->Create2DSound("sounds\\shot"), nullptr);
    EXPECT_EQ(sounds->Create3DSound("sounds\\shot"), nullptr);
}

}  // namespace
