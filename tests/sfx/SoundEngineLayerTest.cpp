// The sound engine over the real sound layer, mixing to OpenAL Soft's null
// output in real time: a sound that ends by itself must leave the engine's
// tables as its channel goes back to the layer, or the game would think it
// plays forever and the engine would hold it to the end of the mission. The
// layer hands a freed channel to the next taker, sound or melody, so the
// engine must never act on a channel for a sound or melody that left it.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "base/KavioBinding.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IGlobalVars.h"
#include "sfx/engine/SFXVisitor.h"
#include "sfx/engine/SoundEngine.h"
#include "sfx/sounds/BaseSound.h"
#include "tests/support/NullModules.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveRecording.h"

namespace {

constexpr int RATE = 44100;
constexpr auto UPDATE_PERIOD = std::chrono::milliseconds(10);
// Only a hang reaches it: the short sound's 0.1 s, however slowly a sanitized
// build on a crowded machine mixes.
constexpr auto END_LIMIT = std::chrono::seconds(60);

void PutLittleEndian(std::string& bytes, uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 16-bit mono WAV of a quiet square wave.
std::string WaveFile(int frames) {
    const uint32_t dataBytes = static_cast<uint32_t>(frames) * 2;
    std::string bytes = "RIFF";
    PutLittleEndian(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    PutLittleEndian(bytes, 16, 4);
    PutLittleEndian(bytes, 1, 2);  // PCM
    PutLittleEndian(bytes, 1, 2);  // mono
    PutLittleEndian(bytes, RATE, 4);
    PutLittleEndian(bytes, RATE * 2, 4);
    PutLittleEndian(bytes, 2, 2);
    PutLittleEndian(bytes, 16, 2);
    bytes += "data";
    PutLittleEndian(bytes, dataBytes, 4);
    for (int i = 0; i < frames; ++i)
        PutLittleEndian(bytes, static_cast<uint16_t>((i / 50) % 2 == 0 ? 4000 : -4000), 2);
    return bytes;
}

class CTestTimer : public CNullGameTimer {
public:
    Milliseconds GetRealTime() override { return nRealTime; }

    Milliseconds nRealTime = 0;
};

// A 2D sound at full volume, centred.
class CTest2DSound : public CBaseSound {
public:
    explicit CTest2DSound(const char* sampleName) {
        CSoundSample* sample = new CSoundSample;
        sample->SetSharedResourceName(sampleName);
        SetSample(sample);
    }

    int Accept(ISFXVisitor* visitor) override { return visitor->Visit2D(this); }
    void SetPosition(const CVec3*) override {}
    void GetPosition(CVec3* position) override { *position = {}; }
    void SetMinDistance(float) override {}
    void SetVolume(float volume) override { fVolume = volume; }
    float GetVolume() override { return fVolume; }
    void SetPan(float pan) override { fPan = pan; }
    float GetPan() override { return fPan; }
    unsigned int GetLength() override { return 0; }
    int GetFrequency() override { return RATE; }

private:
    float fVolume = 1.0f;
    float fPan = 0.0f;
};

// A global variable set for the object's life, then put back as it was.
class CGlobalVarSlot {
public:
    CGlobalVarSlot(const char* name, const char* value)
        : pVars(FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)), sName(name) {
        const char* previous = pVars->GetVar(name);
        bHadValue = previous != nullptr;
        if (bHadValue)
            sPrevious = previous;
        pVars->SetVar(name, value);
    }
    ~CGlobalVarSlot() {
        if (bHadValue)
            pVars->SetVar(sName.c_str(), sPrevious.c_str());
        else
            pVars->RemoveVar(sName.c_str());
    }
    CGlobalVarSlot(const CGlobalVarSlot&) = delete;
    CGlobalVarSlot& operator=(const CGlobalVarSlot&) = delete;

private:
    IGlobalVars* pVars;
    std::string sName;
    std::string sPrevious;
    bool bHadValue = false;
};

// Melodies are plain files of the data folder.
std::string OggMelody(double seconds) {
    return EncodeTone(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, RATE, static_cast<int>(seconds * RATE));
}

class SoundEngineLayerTest : public ::testing::Test {
protected:
    SoundEngineLayerTest() {
        oData.Write("sounds/short.wav", WaveFile(RATE / 10));
        oData.Write("sounds/long.wav", WaveFile(RATE * 2));
        oData.Write("music/short.ogg", OggMelody(0.2));
        oData.Write("music/long.ogg", OggMelody(4.0));
    }
    ~SoundEngineLayerTest() override { pEngine->Stop(); }

    // The channel plays a melody, which has no sample.
    static bool PlaysAMelody(int channel) {
        return FSOUND_IsPlaying(channel) && FSOUND_GetCurrentSample(channel) == nullptr;
    }

    // Steps the engine as the game loop does until the layer reports the
    // channel's sound ended, or the limit passes.
    void UpdateUntilTheLayerEnds(int channel) {
        const auto limit = std::chrono::steady_clock::now() + END_LIMIT;
        while (FSOUND_IsPlaying(channel) && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(UPDATE_PERIOD);
            pTimer->nRealTime += static_cast<Milliseconds>(UPDATE_PERIOD.count());
            pEngine->Update();
        }
    }

    // Plays the short sound, with a longer one looping all along on another
    // channel when `beside`, until the short one ends, then plays it again.
    void PlayShortSoundToItsEnd(bool beside) {
        ASSERT_TRUE(pEngine->Start(nullptr, 0, 2, RATE, 32));
        CRefPtr<CTest2DSound> sound = new CTest2DSound("sounds\\short");
        CRefPtr<CTest2DSound> longer = new CTest2DSound("sounds\\long");

        // Started first and looping, it holds its channel whatever the short
        // one does and however long the test waits.
        int other = -1;
        if (beside) {
            longer->SetLoop(true, -1, -1);
            other = pEngine->PlaySound(longer, true, 0);
            ASSERT_GE(other, 0);
        }
        const int channel = pEngine->PlaySound(sound, false, 0);
        ASSERT_GE(channel, 0);
        ASSERT_NE(other, channel);
        EXPECT_TRUE(pEngine->IsPlaying(sound));

        UpdateUntilTheLayerEnds(channel);
        ASSERT_FALSE(FSOUND_IsPlaying(channel))
            << "the layer still plays the short sound after " << END_LIMIT.count() << " s";
        // The game loop's next step is all the engine needs to let it go.
        pEngine->Update();
        EXPECT_FALSE(pEngine->IsPlaying(sound)) << "still booked on channel " << channel;
        EXPECT_EQ(pEngine->CountSoundChannels(), beside ? 1u : 0u);
        EXPECT_EQ(pEngine->CountChannelSounds(), beside ? 1u : 0u);
        EXPECT_EQ(pEngine->IsPlaying(longer), beside);
        if (beside) {
            EXPECT_TRUE(FSOUND_IsPlaying(other));
        }

        // The freed channel is the lowest the layer has free again.
        EXPECT_EQ(pEngine->PlaySound(sound, false, 0), channel);
        EXPECT_TRUE(pEngine->IsPlaying(sound));
    }

    CTempFolder oData;
    CRefPtr<IDataStorage> pStorage = GetKavioBinding().pSLS->CreateStorage(
        (oData.Windows() + "\\").c_str(), STREAM_ACCESS_READ, STORAGE_TYPE_FOLDER);
    CRegistrySlot oStorageSlot{SINGLETON_MAIN_STORAGE, pStorage.Get()};
    CRefPtr<CTestTimer> pTimer = new CTestTimer;
    CRegistrySlot oTimerSlot{SINGLETON_GAME_TIMER, pTimer.Get()};
    CGlobalVarSlot oExtension{"SharedResource.Sound.Ext", ".wav"};
    CRefPtr<CSoundEngine> pEngine = new CSoundEngine;
};

TEST_F(SoundEngineLayerTest, ASoundThatEndsLeavesTheEngineAndFreesItsChannel) {
    struct SCase {
        const char* name;
        bool beside;
    };
    const SCase cases[] = {
        {"alone", false},
        {"beside a longer sound", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayShortSoundToItsEnd(c.beside);
        pEngine->Stop();
    }
}

// However long the engine keeps an ended sound, the channel belongs to the
// sound the layer gave it to next.
TEST_F(SoundEngineLayerTest, StoppingAnEndedSoundSparesTheSoundOnItsChannel) {
    ASSERT_TRUE(pEngine->Start(nullptr, 0, 2, RATE, 32));
    CRefPtr<CTest2DSound> ended = new CTest2DSound("sounds\\short");
    CRefPtr<CTest2DSound> next = new CTest2DSound("sounds\\long");
    const int channel = pEngine->PlaySound(ended, false, 0);
    ASSERT_GE(channel, 0);
    UpdateUntilTheLayerEnds(channel);
    ASSERT_FALSE(FSOUND_IsPlaying(channel)) << "the layer never ended the short sound";

    // Looping, it still plays when looked at, however late that is.
    next->SetLoop(true, -1, -1);
    ASSERT_EQ(pEngine->PlaySound(next, true, 0), channel);
    pEngine->StopSoundByKey(ended);
    EXPECT_TRUE(FSOUND_IsPlaying(channel));
    EXPECT_TRUE(pEngine->IsPlaying(next));
    EXPECT_FALSE(pEngine->IsPlaying(ended));
}

// A melody that takes the channel of a sound that ended since the last
// step plays on when that sound is let go of.
TEST_F(SoundEngineLayerTest, LettingGoOfAnEndedSoundSparesTheMelodyOnItsChannel) {
    ASSERT_TRUE(pEngine->Start(nullptr, 0, 2, RATE, 32));
    COwnerPtr<CTest2DSound> sound = new CTest2DSound("sounds\\short");
    const int channel = pEngine->PlaySound(sound, false, 0);
    ASSERT_GE(channel, 0);
    ASSERT_TRUE(WaitUntil([&] { return !FSOUND_IsPlaying(channel); }, END_LIMIT))
        << "the layer never ended the short sound";
    pEngine->PlayStream("music\\long", false, 0);
    ASSERT_TRUE(pEngine->IsStreamPlaying());
    ASSERT_TRUE(PlaysAMelody(channel)) << "the melody took another channel than the free one";

    sound = nullptr;
    pEngine->Update();
    EXPECT_TRUE(PlaysAMelody(channel)) << "the melody was stopped with the sound";
    EXPECT_TRUE(pEngine->IsStreamPlaying());
    EXPECT_EQ(pEngine->CountSoundChannels(), 0u);
    EXPECT_EQ(pEngine->CountChannelSounds(), 0u);
}

// A sound on the channel a melody played on before it ended pauses with the
// game.
TEST_F(SoundEngineLayerTest, PausingReachesASoundOnAnEndedMelodysChannel) {
    ASSERT_TRUE(pEngine->Start(nullptr, 0, 2, RATE, 32));
    pEngine->PlayStream("music\\short", false, 0);
    ASSERT_TRUE(pEngine->IsStreamPlaying());
    ASSERT_TRUE(PlaysAMelody(0));
    ASSERT_TRUE(WaitUntil([&] { return !pEngine->IsStreamPlaying(); }, END_LIMIT))
        << "the melody never ended";

    CRefPtr<CTest2DSound> sound = new CTest2DSound("sounds\\long");
    sound->SetLoop(true, -1, -1);
    ASSERT_EQ(pEngine->PlaySound(sound, true, 0), 0);
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 1);
    EXPECT_TRUE(pEngine->PauseAll(true));
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 0) << "the sound went on through the pause";
    EXPECT_FALSE(pEngine->PauseAll(false));
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 1);
}

// With every channel taken, a melody cannot play: it is dropped as a melody
// whose file is missing, and asked for again once a channel is free, it
// plays.
TEST_F(SoundEngineLayerTest, AMelodyWithNoFreeChannelIsDroppedAndMayBeAskedForAgain) {
    ASSERT_TRUE(pEngine->Start(nullptr, 0, 2, RATE, 1));
    CRefPtr<CTest2DSound> sound = new CTest2DSound("sounds\\long");
    sound->SetLoop(true, -1, -1);
    ASSERT_EQ(pEngine->PlaySound(sound, true, 0), 0);

    pEngine->PlayStream("music\\long", false, 0);
    EXPECT_FALSE(pEngine->IsStreamPlaying());
    EXPECT_EQ(pEngine->GetCurrentMelody().name, "");
    EXPECT_TRUE(FSOUND_IsPlaying(0));
    EXPECT_NE(FSOUND_GetCurrentSample(0), nullptr) << "the sound lost its channel";

    pEngine->StopSoundByKey(sound);
    pEngine->PlayStream("music\\long", false, 0);
    EXPECT_TRUE(pEngine->IsStreamPlaying());
    EXPECT_EQ(pEngine->GetCurrentMelody().name, "music\\long");
    EXPECT_TRUE(PlaysAMelody(0));
}

}  // namespace
