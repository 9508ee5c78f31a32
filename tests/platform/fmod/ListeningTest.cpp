// What reaches the speakers: OpenAL Soft's wave writer records the mix, which
// is cut into the tones played one after another on one channel and measured
// for pitch, length, loudness, side and depth. The mix is quadraphonic, so
// that a sound ahead and one behind land on different speakers.
//
// OpenAL Soft reads its configuration once per process, at its first use, so
// the playing runs in a process of its own, which this test starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/fmod/fmod.h"
#include "tests/platform/fmod/SoundTestSupport.h"
#include "tests/support/TempFolder.h"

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

struct SBurst {
    size_t first = 0;  // frames
    size_t end = 0;
};

// The wave writer's order of the speakers.
enum ESpeaker { FRONT_LEFT, FRONT_RIGHT, BACK_LEFT, BACK_RIGHT, SPEAKERS };

struct SMeasure {
    double seconds = 0;
    std::array<double, SPEAKERS> power = {};  // mean square
    double hz = 0;                            // on the loudest speaker

    double Level(ESpeaker a, ESpeaker b) const { return std::sqrt(power[a] + power[b]); }
    double Left() const { return Level(FRONT_LEFT, BACK_LEFT); }
    double Right() const { return Level(FRONT_RIGHT, BACK_RIGHT); }
    double Front() const { return Level(FRONT_LEFT, FRONT_RIGHT); }
    double Back() const { return Level(BACK_LEFT, BACK_RIGHT); }
    double Loudness() const { return std::sqrt(power[0] + power[1] + power[2] + power[3]); }
};

// Stretches of sound between silences, found in 10 ms blocks.
std::vector<SBurst> FindBursts(const SRecording& recording) {
    const size_t block = static_cast<size_t>(recording.rate) / 100;
    const size_t frames = recording.samples.size() / static_cast<size_t>(recording.channels);
    std::vector<SBurst> bursts;
    bool inside = false;
    for (size_t start = 0; start + block <= frames; start += block) {
        float peak = 0;
        for (size_t i = start * recording.channels; i < (start + block) * recording.channels; ++i)
            peak = std::max(peak, std::fabs(recording.samples[i]));
        const bool sounding = peak > 0.005f;
        if (sounding && !inside)
            bursts.push_back({start, start + block});
        else if (sounding)
            bursts.back().end = start + block;
        inside = sounding;
    }
    return bursts;
}

SMeasure Measure(const SRecording& recording, const SBurst& burst) {
    SMeasure measure;
    measure.seconds = static_cast<double>(burst.end - burst.first) / recording.rate;
    // The edges hold the blocks cut in half and any ramp of the mixer.
    const size_t margin = static_cast<size_t>(recording.rate) * 30 / 1000;
    const size_t first = burst.first + margin;
    const size_t end = burst.end > first + margin ? burst.end - margin : first;
    const auto sample = [&](size_t frame, int channel) {
        return static_cast<double>(recording.samples[frame * recording.channels + channel]);
    };
    const double count = std::max<double>(1, static_cast<double>(end - first));
    for (int speaker = 0; speaker < SPEAKERS; ++speaker) {
        for (size_t frame = first; frame < end; ++frame)
            measure.power[speaker] += sample(frame, speaker) * sample(frame, speaker);
        measure.power[speaker] /= count;
    }
    const int loudest = static_cast<int>(std::max_element(measure.power.begin(), measure.power.end()) -
                                         measure.power.begin());
    int rises = 0;
    for (size_t frame = first + 1; frame < end; ++frame)
        if (sample(frame - 1, loudest) < 0 && sample(frame, loudest) >= 0)
            ++rises;
    measure.hz = rises * recording.rate / count;
    return measure;
}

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
    CTempFolder folder;
    const auto output = folder.Path() / "mix.wav";
    folder.Write("alsoft.conf", WaveWriterConfig(output));
    ASSERT_EQ(RunCurrentTestAlone({"ALSOFT_CONF=" + (folder.Path() / "alsoft.conf").string(),
                                   "ALSOFT_DRIVERS=wave", std::string(PLAYING) + "=1"}),
              0)
        << "the playing process failed; its output is above";

    const auto recording = ReadRecording(output);
    ASSERT_TRUE(recording) << "no wave file written to " << output;
    ASSERT_EQ(recording->channels, SPEAKERS);
    const std::vector<SBurst> bursts = FindBursts(*recording);
    std::ostringstream found;
    for (const SBurst& burst : bursts)
        found << ' ' << burst.first << '-' << burst.end;
    ASSERT_EQ(bursts.size(), SEGMENT_COUNT) << "tones found in the mix, in frames:" << found.str();
    std::array<SMeasure, SEGMENT_COUNT> measures;
    for (size_t i = 0; i < SEGMENT_COUNT; ++i)
        measures[i] = Measure(*recording, bursts[i]);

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
