// The sound engine and its manager while nothing plays.
#include "sfx/SFX.h"

#include <gtest/gtest.h>

#include <string>

#include "sfx/SoundManager.h"
#include "tests/support/GlobalVarText.h"

namespace {

// Start succeeds without a window, yet the calls that would make sound only answer. PauseAll and
// PauseStream return the new state, PlaySound returns -1, and StopChannel tells -1 from other
// channels.
TEST(SFXTest, TheSoundEngineKeepsVolumesAsBytesAndPlaysNothing) {
    CRefPtr<CSFX> sfx = new CSFX;
    EXPECT_FALSE(sfx->IsStarted());
    EXPECT_TRUE(sfx->Start(nullptr, 0, 2, 44100, 32));
    EXPECT_TRUE(sfx->IsStarted());
    // Volumes are scaled by 255 and cut off, not rounded: 0.5 gives 127.5, stored as 127.
    const struct {
        float volume;
        int stored;
    } CASES[] = {{1.0f, 255}, {0.5f, 127}, {0.0f, 0}, {0.4f, 102}};
    for (const auto& test : CASES) {
        sfx->SetSFXMasterVolume(test.volume);
        sfx->SetStreamMasterVolume(test.volume);
        EXPECT_EQ(sfx->GetSFXMasterVolume(), test.stored) << test.volume;
        EXPECT_EQ(sfx->GetStreamMasterVolume(), test.stored) << test.volume;
    }
    sfx->SetDistanceFactor(22.627417f);
    EXPECT_EQ(sfx->GetDistanceFactor(), 22.627417f);
    // The switch and the enabled state are two things: switching effects on does not enable them
    // here.
    sfx->EnableSFX(false);
    EXPECT_FALSE(sfx->IsSFXSwitchOn());
    sfx->EnableSFX(true);
    EXPECT_FALSE(sfx->IsSFXEnabled());  // no device is in use
    EXPECT_TRUE(sfx->PauseAll(true));
    EXPECT_TRUE(sfx->IsPaused());
    EXPECT_FALSE(sfx->PauseStream(false));
    EXPECT_EQ(sfx->PlaySound(nullptr, false, 0), -1);
    EXPECT_EQ(sfx->StopChannel(-1), -1);
    EXPECT_EQ(sfx->StopChannel(3), 0);
    sfx->Stop();
    EXPECT_FALSE(sfx->IsStarted());
}

// Init publishes the sound extension as a global variable. Both Create calls answer null, so
// callers must be ready for a sound that does not exist.
TEST(SFXTest, TheSoundManagerPublishesItsExtensionAndMakesNoSound) {
    CRefPtr<CSoundManager> sounds = new CSoundManager;
    EXPECT_TRUE(sounds->Init());
    EXPECT_EQ(GlobalVarText("SharedResource.Sound.Ext"), ".wav");
    EXPECT_EQ(sounds->Create2DSound("sounds\\shot"), nullptr);
    EXPECT_EQ(sounds->Create3DSound("sounds\\shot"), nullptr);
}

}  // namespace
