// What the game's sounds put on the speakers: sounds that the sound manager
// makes by file name, played by the engine over the real sound layer and
// recorded by OpenAL Soft's wave writer, one after another. A 2D sound's
// volume scales what is heard; a 3D sound is as loud as a 2D one at full
// volume within its sample's minimum distance and, beyond it, weakens as
// minimum / distance: the layer's inverse-distance clamped model with the
// roll-off at 1. Placed along the game's y, a 3D sound is heard ahead, which
// only holds when its position reaches the library in the library's axis
// order.
//
// OpenAL Soft reads its configuration once per process, and the other suites
// of this program open it on the null output, so the playing runs in a fresh
// process of its own, which this test starts.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"
#include "base/Vectors.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "platform/fmod/fmod.h"
#include "sfx/SoundManager.h"
#include "sfx/engine/SoundEngine.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveRecording.h"

DLL_EXPORT SModuleDescriptor* GetModuleDescriptor();

namespace {

constexpr double TONE_SECONDS = 0.25;
constexpr char TONE_NAME[] = "sounds\\tone";
// A sample's minimum distance when no sound sets one.
constexpr float DEFAULT_MIN_DISTANCE = 45.0f;
// Far beyond the tone's length, however slowly a sanitized build mixes.
constexpr auto TONE_END_LIMIT = std::chrono::seconds(3);

// Each measure spans about 190 ms of a 440 Hz tone, 84 cycles: the cycle cut
// at its edges moves a loudness by well under 1 %, and the mixer's gain ramps
// lie in the edges left out; the engine turns 0.5 into 127 of 255, 0.4 %
// under a half. 5 % is many times that, and still far from what a wrong
// volume or distance model gives (a squared volume 0.25, a minimum distance
// left at the layer's 1 about 0.11, no attenuation 1).
constexpr double LOUDNESS_TOLERANCE = 0.05;

struct SSegment {
    const char* what;
    bool placed;      // a 3D sound at `position`, else a 2D one at `volume`
    float volume;     // 0..1
    CVec3 position;   // the game's (x, y, z): y ahead of the listener, z up
    int reference;    // the segment whose loudness this one is measured against; -1 for none
    double loudness;  // against the reference's
};

const SSegment SEGMENTS[] = {
    {"2D at volume 1", false, 1.0f, {}, -1, 1.0},
    {"2D at volume 0.5", false, 0.5f, {}, 0, 0.5},
    {"3D ahead within the minimum distance", true, 1.0f, {0.0f, DEFAULT_MIN_DISTANCE / 2, 0.0f}, 0, 1.0},
    {"3D ahead at 4 x the minimum distance", true, 1.0f, {0.0f, 4 * DEFAULT_MIN_DISTANCE, 0.0f}, 2, 0.25},
};
constexpr size_t SEGMENT_COUNT = std::size(SEGMENTS);

// The module's classes in the common factory, as the program has them, for
// the manager to make its sounds by class.
void AddSoundClasses() {
    static const bool added = [] {
        GetKavioBinding().pSLS->AddFactory(GetModuleDescriptor()->Factory);
        return true;
    }();
    (void)added;
}

// Set in the process that plays.
constexpr const char* PLAYING_SOUNDS = "SFX_LAYER_TESTS_PLAYING_TO_WAVE";

void PlaySegments() {
    AddSoundClasses();
    CRefPtr<IDataStorage> storage = GetKavioBinding().pSLS->CreateStorage(
        "", STREAM_ACCESS_READ | STREAM_ACCESS_WRITE, STORAGE_TYPE_MEMORY);
    ASSERT_TRUE(storage);
    const CRegistrySlot storageSlot(SINGLETON_MAIN_STORAGE, storage.Get());
    {
        const std::string tone = ToneWave(static_cast<int>(TONE_SECONDS * TONE_RATE));
        ASSERT_FALSE(tone.empty());
        CRefPtr<IDataStream> file = storage->CreateStream((std::string(TONE_NAME) + ".wav").c_str(),
                                                          STREAM_ACCESS_READ | STREAM_ACCESS_WRITE);
        ASSERT_TRUE(file);
        ASSERT_EQ(file->Write(tone.data(), static_cast<int>(tone.size())), static_cast<int>(tone.size()));
    }

    CRefPtr<CSoundEngine> engine = new CSoundEngine;
    const CRegistrySlot engineSlot(SINGLETON_SFX, engine.Get());
    // Holds the engine from Init on; letting go of it ends the engine too,
    // should an assertion leave early.
    COwnerPtr<CSoundManager> manager = new CSoundManager;
    ASSERT_TRUE(manager->Init());
    ASSERT_TRUE(engine->Start(nullptr, 0, FSOUND_OUTPUT_DSOUND, TONE_RATE, 32));

    for (const SSegment& segment : SEGMENTS) {
        SCOPED_TRACE(segment.what);
        CRefPtr<ISound> sound =
            segment.placed ? manager->Create3DSound(TONE_NAME) : manager->Create2DSound(TONE_NAME);
        ASSERT_TRUE(sound);
        if (segment.placed)
            sound->SetPosition(&segment.position);
        else
            sound->SetVolume(segment.volume);
        ASSERT_GE(engine->PlaySound(sound, false, 0), 0);
        ASSERT_TRUE(WaitUntil(
            [&] {
                engine->Update();
                return !engine->IsPlaying(sound);
            },
            TONE_END_LIMIT))
            << "a sound that does not loop never ends";
        // A silence that the cutting finds between two tones.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    engine->Stop();
}

TEST(SoundsListening, VolumeAndDistanceReachTheSpeakers) {
    if (std::getenv(PLAYING_SOUNDS) != nullptr) {
        PlaySegments();
        return;
    }
    const std::vector<SMeasure> measures =
        RecordTones(PLAYING_SOUNDS, SEGMENT_COUNT, std::chrono::seconds(60));
    ASSERT_EQ(measures.size(), SEGMENT_COUNT);

    for (size_t i = 0; i < SEGMENT_COUNT; ++i) {
        const SSegment& segment = SEGMENTS[i];
        const SMeasure& measure = measures[i];
        SCOPED_TRACE(segment.what);
        EXPECT_NEAR(measure.seconds, TONE_SECONDS, 0.03);
        if (segment.placed) {
            EXPECT_LT(measure.Back(), 0.1 * measure.Front()) << "not heard ahead";
        }
        if (segment.reference >= 0) {
            const auto reference = static_cast<size_t>(segment.reference);
            EXPECT_NEAR(measure.Loudness() / measures[reference].Loudness(), segment.loudness,
                        segment.loudness * LOUDNESS_TOLERANCE)
                << "against " << SEGMENTS[reference].what;
        }
    }
}

}  // namespace
