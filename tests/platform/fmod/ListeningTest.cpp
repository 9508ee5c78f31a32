// What reaches the speakers: OpenAL Soft's wave writer records the mix, which
// is cut into the tones played one after another on one channel and measured
// for pitch, length, loudness, side and depth. The mix is quadraphonic, so
// that a sound ahead and one behind land on different speakers.
//
// OpenAL Soft reads its configuration once per process, at its first use, so
// the playing runs in a process of its own, which this test starts.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/fmod/fmod.h"
#include "tests/platform/fmod/SoundTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveRecording.h"

namespace {

constexpr double TONE_SECONDS = 0.25;
constexpr float MIN_DISTANCE = 2.0f;

enum class ESide { CENTRE, LEFT, RIGHT };
enum class EDepth { ANY, AHEAD, BEHIND };

struct SSegment {
    const char* what;
    int volume;
    int pan;
    const float* position;  // null: the channel plays 2D
    float rolloff;
    ESide side;
    EDepth depth;
    int reference;  // the segment whose loudness this one is measured against; -1 for none
    double loudness;
};

const float AHEAD_AT_MIN[3] = {0.0f, 0.0f, MIN_DISTANCE};
const float AHEAD_AT_4_MIN[3] = {0.0f, 0.0f, 4.0f * MIN_DISTANCE};
const float BEHIND_AT_MIN[3] = {0.0f, 0.0f, -MIN_DISTANCE};
const float RIGHT_AT_MIN[3] = {MIN_DISTANCE, 0.0f, 0.0f};

// All on the same channel: the 2D ones after the 3D ones show that taking a
// channel again drops its position.
const SSegment SEGMENTS[] = {
    {"2D, full volume", 255, 128, nullptr, 1.0f, ESide::CENTRE, EDepth::ANY, -1, 1.0},
    {"2D, volume 128", 128, 128, nullptr, 1.0f, ESide::CENTRE, EDepth::ANY, 0, 128.0 / 255.0},
    {"3D ahead at the minimum distance", 255, 128, AHEAD_AT_MIN, 1.0f, ESide::CENTRE, EDepth::AHEAD, -1, 1.0},
    {"3D ahead at 4 x the minimum distance", 255, 128, AHEAD_AT_4_MIN, 1.0f, ESide::CENTRE, EDepth::AHEAD, 2,
     1.0 / 4.0},
    {"3D ahead at 4 x the minimum distance, roll-off 2", 255, 128, AHEAD_AT_4_MIN, 2.0f, ESide::CENTRE,
     EDepth::AHEAD, 2, 1.0 / 7.0},
    {"3D behind at the minimum distance", 255, 128, BEHIND_AT_MIN, 1.0f, ESide::CENTRE, EDepth::BEHIND, 2,
     1.0},
    {"3D right at the minimum distance", 255, 128, RIGHT_AT_MIN, 1.0f, ESide::RIGHT, EDepth::ANY, 2, 1.0},
    {"2D, pan 0", 255, 0, nullptr, 1.0f, ESide::LEFT, EDepth::ANY, -1, 1.0},
    {"2D, pan 255", 255, 255, nullptr, 1.0f, ESide::RIGHT, EDepth::ANY, -1, 1.0},
};
constexpr size_t SEGMENT_COUNT = std::size(SEGMENTS);

// Set in the process that plays.
constexpr const char* PLAYING = "FMOD_TESTS_PLAYING_TO_WAVE";

void PlaySegments() {
    ASSERT_TRUE(FSOUND_Init(44100, 8, 0));
    const CSample tone = LoadSample(ToneWave(static_cast<int>(TONE_SECONDS * TONE_RATE)));
    ASSERT_NE(tone.get(), nullptr);
    ASSERT_TRUE(FSOUND_Sample_SetMinMaxDistance(tone.get(), MIN_DISTANCE, 100.0f));
    int channel = FSOUND_FREE;
    for (const SSegment& segment : SEGMENTS) {
        SCOPED_TRACE(segment.what);
        FSOUND_3D_Listener_SetRolloffFactor(segment.rolloff);
        const int taken = FSOUND_PlaySoundEx(channel, tone.get(), nullptr, true);
        ASSERT_GE(taken, 0);
        ASSERT_LT(taken, 8);
        channel = taken;
        EXPECT_TRUE(FSOUND_SetVolume(channel, segment.volume));
        EXPECT_TRUE(FSOUND_SetPan(channel, segment.pan));
        if (segment.position != nullptr) {
            EXPECT_TRUE(FSOUND_3D_SetAttributes(channel, segment.position, nullptr));
        }
        ASSERT_TRUE(FSOUND_SetPaused(channel, false));
        EXPECT_TRUE(FSOUND_IsPlaying(channel));
        ASSERT_TRUE(WaitUntil([&] { return !FSOUND_IsPlaying(channel); }, std::chrono::seconds(3)))
            << "a sound that does not loop never ends";
        EXPECT_EQ(FSOUND_GetChannelsPlaying(), 0);
        // A silence that the cutting finds between two tones.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    FSOUND_Close();
}

TEST(Listening, TonesCarryPitchLengthVolumePanAndDistance) {
    if (::getenv(PLAYING) != nullptr) {
        PlaySegments();
        return;
    }
    const std::vector<SMeasure> measures = RecordTones(PLAYING, SEGMENT_COUNT);
    ASSERT_EQ(measures.size(), SEGMENT_COUNT);

    for (size_t i = 0; i < SEGMENT_COUNT; ++i) {
        const SSegment& segment = SEGMENTS[i];
        const SMeasure& measure = measures[i];
        SCOPED_TRACE(segment.what);
        EXPECT_NEAR(measure.seconds, TONE_SECONDS, 0.03);
        EXPECT_NEAR(measure.hz, TONE_HZ, TONE_HZ * 0.02);
        switch (segment.side) {
            case ESide::CENTRE:
                EXPECT_NEAR(measure.Left(), measure.Right(), 0.05 * measure.Loudness());
                break;
            case ESide::LEFT:
                EXPECT_LT(measure.Right(), 0.1 * measure.Left());
                break;
            case ESide::RIGHT:
                EXPECT_LT(measure.Left(), 0.1 * measure.Right());
                break;
        }
        switch (segment.depth) {
            case EDepth::ANY:
                break;
            case EDepth::AHEAD:
                EXPECT_LT(measure.Back(), 0.1 * measure.Front());
                break;
            case EDepth::BEHIND:
                EXPECT_LT(measure.Front(), 0.1 * measure.Back());
                break;
        }
        if (segment.reference >= 0) {
            EXPECT_NEAR(measure.Loudness() / measures[static_cast<size_t>(segment.reference)].Loudness(),
                        segment.loudness, segment.loudness * 0.1);
        }
    }
}

}  // namespace
