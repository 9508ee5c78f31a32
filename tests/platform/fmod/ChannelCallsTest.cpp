// Calls that name no sound (channel -1, a number past the channels, a free
// channel, null samples and streams, no system at all) do nothing and answer
// false, 0 or null; the channels run out, come back, and count positions in
// frames.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "platform/fmod/fmod.h"
#include "tests/platform/fmod/SoundTestSupport.h"

namespace {

constexpr int SHORT_FRAMES = TONE_RATE / 10;

// Every channel call, each answering what it answered as a number.
const struct {
    const char* call;
    std::function<long long(int)> answer;
} CHANNEL_CALLS[] = {
    {"StopSound", [](int channel) { return FSOUND_StopSound(channel); }},
    {"SetPaused true", [](int channel) { return FSOUND_SetPaused(channel, true); }},
    {"SetPaused false", [](int channel) { return FSOUND_SetPaused(channel, false); }},
    {"SetVolume", [](int channel) { return FSOUND_SetVolume(channel, 200); }},
    {"SetPan", [](int channel) { return FSOUND_SetPan(channel, 10); }},
    {"SetPan stereo", [](int channel) { return FSOUND_SetPan(channel, FSOUND_STEREOPAN); }},
    {"SetCurrentPosition", [](int channel) { return FSOUND_SetCurrentPosition(channel, 100); }},
    {"GetCurrentPosition", [](int channel) { return FSOUND_GetCurrentPosition(channel); }},
    {"IsPlaying", [](int channel) { return FSOUND_IsPlaying(channel); }},
    {"GetCurrentSample",
     [](int channel) { return static_cast<long long>(FSOUND_GetCurrentSample(channel) != nullptr); }},
    {"3D_SetAttributes",
     [](int channel) {
         const float position[3] = {1, 2, 3};
         const float velocity[3] = {0, 0, 1};
         return FSOUND_3D_SetAttributes(channel, position, velocity);
     }},
    {"3D_SetAttributes nulls",
     [](int channel) { return FSOUND_3D_SetAttributes(channel, nullptr, nullptr); }},
};

void ExpectChannelCallsDoNothing(int channel) {
    for (const auto& test : CHANNEL_CALLS)
        EXPECT_EQ(test.answer(channel), 0) << test.call << " on channel " << channel;
    // Unpausing or moving a free channel must not bring its last sound back.
    EXPECT_FALSE(FSOUND_IsPlaying(channel)) << channel;
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 0) << channel;
}

signed char IgnoreEnd(FSOUND_STREAM*, void*, int, void*) { return true; }

void ExpectNullSoundsDoNothing() {
    int frequency = -7, volume = -7, pan = -7, priority = -7;
    EXPECT_FALSE(FSOUND_Sample_GetDefaults(nullptr, &frequency, &volume, &pan, &priority));
    EXPECT_EQ(frequency, -7);
    EXPECT_EQ(volume, -7);
    EXPECT_EQ(pan, -7);
    EXPECT_EQ(priority, -7);
    EXPECT_EQ(FSOUND_Sample_GetLength(nullptr), 0u);
    EXPECT_FALSE(FSOUND_Sample_SetLoopMode(nullptr, FSOUND_LOOP_NORMAL));
    EXPECT_FALSE(FSOUND_Sample_SetLoopPoints(nullptr, 0, 10));
    EXPECT_FALSE(FSOUND_Sample_SetMinMaxDistance(nullptr, 1, 100));
    FSOUND_Sample_Free(nullptr);
    FSOUND_PlaySoundEx(FSOUND_FREE, nullptr, nullptr, false);
    FSOUND_PlaySoundEx(0, nullptr, nullptr, false);
    FSOUND_Stream_Play(FSOUND_FREE, nullptr);
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), 0);
    EXPECT_FALSE(FSOUND_IsPlaying(0));
    int user = 0;
    EXPECT_FALSE(FSOUND_Stream_SetEndCallback(nullptr, IgnoreEnd, &user));
    EXPECT_FALSE(FSOUND_Stream_SetSynchCallback(nullptr, nullptr, &user));
    EXPECT_FALSE(FSOUND_Stream_Close(nullptr));
}

// In a process of its own (ctest runs each suite alone), the first pass comes
// before any Init.
TEST(ChannelCallsWithoutSystem, DoNothingBeforeInitAndAfterClose) {
    for (const char* when : {"before Init", "after Close"}) {
        SCOPED_TRACE(when);
        for (const int channel : {-1, 0, 1, 1000})
            ExpectChannelCallsDoNothing(channel);
        ExpectNullSoundsDoNothing();
        EXPECT_EQ(FSOUND_GetOutputHandle(), nullptr);
        FSOUND_3D_Listener_SetDistanceFactor(2.0f);
        FSOUND_3D_Listener_SetRolloffFactor(2.0f);
        FSOUND_Close();
        ASSERT_TRUE(FSOUND_Init(44100, TEST_CHANNELS, 0));
        FSOUND_3D_Listener_SetRolloffFactor(1.0f);
        FSOUND_3D_Listener_SetDistanceFactor(1.0f);
        FSOUND_Close();
    }
}

class ChannelCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FSOUND_Init(44100, TEST_CHANNELS, 0));
        pTone = LoadSample(ToneWave(SHORT_FRAMES));
        ASSERT_NE(pTone.get(), nullptr);
    }
    void TearDown() override { FSOUND_Close(); }

    CSample pTone;
};

TEST_F(ChannelCallsTest, CallsOnChannelsWithoutSoundDoNothing) {
    // One channel stopped while it looped, so that only the stop ends it, and
    // one whose sound ended by itself meanwhile.
    const CSample loop = LoadSample(ToneWave(SHORT_FRAMES));
    ASSERT_NE(loop.get(), nullptr);
    ASSERT_TRUE(FSOUND_Sample_SetLoopMode(loop.get(), FSOUND_LOOP_NORMAL));
    const int stopped = FSOUND_PlaySoundEx(FSOUND_FREE, loop.get(), nullptr, false);
    ASSERT_GE(stopped, 0);
    const int ended = FSOUND_PlaySoundEx(FSOUND_FREE, pTone.get(), nullptr, false);
    ASSERT_GE(ended, 0);
    ASSERT_NE(ended, stopped);
    ASSERT_TRUE(WaitUntil([&] { return !FSOUND_IsPlaying(ended); }, std::chrono::milliseconds(3000)));
    EXPECT_TRUE(FSOUND_IsPlaying(stopped));
    EXPECT_TRUE(FSOUND_StopSound(stopped));
    std::set<int> unused;
    for (int channel = 0; channel < TEST_CHANNELS; ++channel)
        unused.insert(channel);
    unused.erase(ended);
    unused.erase(stopped);
    ASSERT_FALSE(unused.empty());

    for (const int channel : {-1, TEST_CHANNELS, 1000, *unused.begin(), ended, stopped})
        ExpectChannelCallsDoNothing(channel);
}

TEST_F(ChannelCallsTest, NullSamplesAndStreamsDoNothing) { ExpectNullSoundsDoNothing(); }

TEST_F(ChannelCallsTest, FreeChannelsRunOutAndComeBack) {
    ASSERT_TRUE(FSOUND_Sample_SetLoopMode(pTone.get(), FSOUND_LOOP_NORMAL));
    std::set<int> taken;
    for (int i = 0; i < TEST_CHANNELS; ++i) {
        const int channel = FSOUND_PlaySoundEx(FSOUND_FREE, pTone.get(), nullptr, false);
        EXPECT_GE(channel, 0);
        EXPECT_LT(channel, TEST_CHANNELS);
        taken.insert(channel);
    }
    EXPECT_EQ(taken.size(), static_cast<size_t>(TEST_CHANNELS));
    EXPECT_EQ(FSOUND_PlaySoundEx(FSOUND_FREE, pTone.get(), nullptr, false), -1);
    // Past the sample's length: looping keeps every channel busy.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(FSOUND_GetChannelsPlaying(), TEST_CHANNELS);
    EXPECT_EQ(FSOUND_PlaySoundEx(FSOUND_FREE, pTone.get(), nullptr, false), -1);
    ASSERT_TRUE(FSOUND_StopSound(2));
    EXPECT_EQ(FSOUND_PlaySoundEx(FSOUND_FREE, pTone.get(), nullptr, false), 2);
}

TEST_F(ChannelCallsTest, PositionsCountFramesWithinTheLoop) {
    const int channel = FSOUND_PlaySoundEx(FSOUND_FREE, pTone.get(), nullptr, true);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(FSOUND_GetCurrentSample(channel), pTone.get());
    EXPECT_TRUE(FSOUND_SetCurrentPosition(channel, 1234));
    EXPECT_EQ(FSOUND_GetCurrentPosition(channel), 1234u) << "a paused channel moved";
    ASSERT_TRUE(FSOUND_StopSound(channel));

    ASSERT_TRUE(FSOUND_Sample_SetLoopMode(pTone.get(), FSOUND_LOOP_NORMAL));
    ASSERT_TRUE(FSOUND_Sample_SetLoopPoints(pTone.get(), 1000, 1999));
    const int looping = FSOUND_PlaySoundEx(FSOUND_FREE, pTone.get(), nullptr, false);
    ASSERT_GE(looping, 0);
    // Well past the sample's length, so the loop has come round more than once.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(FSOUND_IsPlaying(looping));
    const unsigned int position = FSOUND_GetCurrentPosition(looping);
    EXPECT_GE(position, 1000u);
    EXPECT_LE(position, 1999u);
}

}  // namespace
