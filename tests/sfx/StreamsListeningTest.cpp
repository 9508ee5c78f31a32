// A melody as the player hears it: Ogg Vorbis files that libsndfile writes
// into a data folder, played by the engine over the real sound layer and
// recorded by OpenAL Soft's wave writer. The first melody plays at full
// volume, fades out over a second on the fade worker's real 100 ms ticks,
// stays silent for half a second, and the queued melody follows at full
// volume until it ends by itself. A looped melody goes on over its loop
// points with no drop-out. The playing runs in a fresh process, as
// OpenAL Soft reads its configuration once per process.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/KavioBinding.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "platform/fmod/fmod.h"
#include "sfx/engine/SoundEngine.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaveRecording.h"

namespace {

// Twice the time it plays before the fade stops it, so that however late a
// loaded machine runs the worker's ticks, the melody never ends by itself
// first; the fade stops it, so the test never waits for its end.
constexpr double FIRST_SECONDS = 4.0;
constexpr double QUEUED_SECONDS = 1.0;
constexpr double BEFORE_FADE_SECONDS = 0.5;
constexpr int FADE_MS = 1000;
// The worker's first tick lowers at once and its tenth reaches silence, held
// for 500 ms.
constexpr double HEARD_FADE_SECONDS = 0.9;
constexpr double SILENCE_SECONDS = 0.5;
// Timings rest on sleeps and a mixer that runs in real time: nothing may
// come early, but a loaded machine may run the sleeps and the worker's ticks
// late.
constexpr double TIME_TOLERANCE = 0.15;
constexpr double LATE_ALLOWANCE = 2.0;

constexpr const char* PLAYING_MELODIES = "SFX_STREAMS_LISTENING_PLAYING";

std::string Melody(double seconds) {
    return EncodeTone(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, TONE_RATE, static_cast<int>(seconds * TONE_RATE));
}

void PlayMelodies() {
    CTempFolder data;
    const std::string first = Melody(FIRST_SECONDS);
    const std::string queued = Melody(QUEUED_SECONDS);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(queued.empty());
    data.Write("music/first.ogg", first);
    data.Write("music/queued.ogg", queued);
    CRefPtr<IDataStorage> storage = GetKavioBinding().pSLS->CreateStorage(
        (data.Windows() + "\\").c_str(), STREAM_ACCESS_READ, STORAGE_TYPE_FOLDER);
    ASSERT_TRUE(storage);
    const CRegistrySlot storageSlot(SINGLETON_MAIN_STORAGE, storage.Get());

    CRefPtr<CSoundEngine> engine = new CSoundEngine;
    const CRegistrySlot engineSlot(SINGLETON_SFX, engine.Get());
    ASSERT_TRUE(engine->Start(nullptr, 0, FSOUND_OUTPUT_DSOUND, TONE_RATE, 32));
    engine->PlayStream("music\\first", false, 0);
    ASSERT_TRUE(engine->IsStreamPlaying()) << "found neither an .mp3 nor an .ogg";
    std::this_thread::sleep_for(std::chrono::duration<double>(BEFORE_FADE_SECONDS));
    engine->PlayStream("music\\queued", false, FADE_MS);
    ASSERT_TRUE(WaitUntil([&] { return engine->GetCurrentMelody().name == "music\\queued"; },
                          std::chrono::seconds(10)))
        << "the fade never handed over";
    ASSERT_TRUE(WaitUntil([&] { return !engine->IsStreamPlaying(); }, std::chrono::seconds(10)))
        << "the queued melody never ended";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    engine->Stop();
}

void ExpectTiming(double measured, double expected, const char* what) {
    EXPECT_GE(measured, expected - TIME_TOLERANCE) << what << " came early";
    EXPECT_LE(measured, expected + LATE_ALLOWANCE) << what << " came far too late";
}

double Loudness(const SRecording& recording, size_t from, double startSeconds, double seconds) {
    const auto frame = [&](double at) { return from + static_cast<size_t>(at * recording.rate); };
    return Measure(recording, {frame(startSeconds), frame(startSeconds + seconds)}).Loudness();
}

// Runs the current test again in a child process with `role` set, playing
// through OpenAL Soft's wave writer, and reads back what it mixed.
std::optional<SRecording> RecordInChild(const char* role) {
    CTempFolder folder;
    const auto output = folder.Path() / "mix.wav";
    folder.Write("alsoft.conf", WaveWriterConfig(output));
    const int exitCode = RunCurrentTestAlone({"ALSOFT_CONF=" + (folder.Path() / "alsoft.conf").string(),
                                              "ALSOFT_DRIVERS=wave", std::string(role) + "=1"},
                                             std::chrono::seconds(60));
    EXPECT_EQ(exitCode, 0) << "the playing process failed; its output is above";
    return exitCode == 0 ? ReadRecording(output) : std::nullopt;
}

TEST(StreamsListening, AMelodyFadesOutAndTheQueuedOneFollows) {
    if (std::getenv(PLAYING_MELODIES) != nullptr) {
        PlayMelodies();
        return;
    }
    const std::optional<SRecording> recording = RecordInChild(PLAYING_MELODIES);
    ASSERT_TRUE(recording);
    const std::vector<SBurst> bursts = FindBursts(*recording);
    std::ostringstream found;
    for (const SBurst& burst : bursts)
        found << ' ' << burst.first << '-' << burst.end;
    ASSERT_EQ(bursts.size(), 2u) << "stretches of sound, in frames:" << found.str();

    const double rate = recording->rate;
    const SBurst& first = bursts[0];
    const SBurst& queued = bursts[1];
    ExpectTiming((first.end - first.first) / rate, BEFORE_FADE_SECONDS + HEARD_FADE_SECONDS,
                 "the fade's end");
    ExpectTiming((queued.first - first.end) / rate, SILENCE_SECONDS, "the queued melody");
    EXPECT_NEAR((queued.end - queued.first) / rate, QUEUED_SECONDS, 0.05);

    // The fade is heard from where it began, however late the sleep before
    // it ended.
    const double fadeStart = (first.end - first.first) / rate - HEARD_FADE_SECONDS;
    const double full = Loudness(*recording, first.first, 0.05, 0.4);
    const double fading = Loudness(*recording, first.first, fadeStart + 0.2, 0.16);
    const double faint = Loudness(*recording, first.first, fadeStart + 0.65, 0.16);
    EXPECT_LT(fading, 0.9 * full);
    EXPECT_LT(faint, 0.6 * fading);
    EXPECT_LT(faint, 0.45 * full);
    EXPECT_NEAR(Measure(*recording, queued).Loudness() / full, 1.0, 0.1)
        << "the queued melody at full volume";
}

constexpr const char* LOOPING_MELODY = "SFX_STREAMS_LISTENING_LOOPING";
constexpr double LOOP_SECONDS = 0.3;
constexpr int LOOPS_HEARD = 3;
// What the listener would hear as a drop-out at a loop point.
constexpr double LONGEST_SILENCE_SECONDS = 0.002;
// Well below the tone's level on any speaker, well above the mixer's dither
// (off) and rounding.
constexpr float SILENT = 0.01f;

void PlayLoopedMelody() {
    CTempFolder data;
    const std::string loop = Melody(LOOP_SECONDS);
    ASSERT_FALSE(loop.empty());
    data.Write("music/loop.ogg", loop);
    CRefPtr<IDataStorage> storage = GetKavioBinding().pSLS->CreateStorage(
        (data.Windows() + "\\").c_str(), STREAM_ACCESS_READ, STORAGE_TYPE_FOLDER);
    ASSERT_TRUE(storage);
    const CRegistrySlot storageSlot(SINGLETON_MAIN_STORAGE, storage.Get());

    CRefPtr<CSoundEngine> engine = new CSoundEngine;
    const CRegistrySlot engineSlot(SINGLETON_SFX, engine.Get());
    ASSERT_TRUE(engine->Start(nullptr, 0, FSOUND_OUTPUT_DSOUND, TONE_RATE, 32));
    // A silent sound beside the melody tells how far the mixer has got.
    const std::string silence =
        EncodeTone(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, TONE_RATE, 20 * TONE_RATE, 0.0);
    FSOUND_SAMPLE* clock = FSOUND_Sample_Load(FSOUND_UNMANAGED, silence.data(), FSOUND_LOADMEMORY,
                                              static_cast<int>(silence.size()));
    ASSERT_NE(clock, nullptr);
    engine->PlayStream("music\\loop", true, 0);
    ASSERT_TRUE(engine->IsStreamPlaying());
    const int clockChannel = FSOUND_PlaySoundEx(FSOUND_FREE, clock, nullptr, false);
    ASSERT_GE(clockChannel, 0);
    const auto heard = static_cast<unsigned int>((LOOPS_HEARD + 0.5) * LOOP_SECONDS * TONE_RATE);
    EXPECT_TRUE(
        WaitUntil([&] { return FSOUND_GetCurrentPosition(clockChannel) > heard; }, std::chrono::seconds(20)))
        << "the mixer never got that far";
    EXPECT_TRUE(engine->IsStreamPlaying());
    engine->Stop();
    FSOUND_Sample_Free(clock);
}

// The longest stretch of frames silent on every speaker between the first
// and the last frame heard, and how long that span is; in frames.
std::pair<size_t, size_t> LongestSilence(const SRecording& recording) {
    const auto channels = static_cast<size_t>(recording.channels);
    const size_t frames = recording.samples.size() / channels;
    const auto heard = [&](size_t frame) {
        for (size_t c = 0; c < channels; ++c) {
            if (std::fabs(recording.samples[frame * channels + c]) >= SILENT)
                return true;
        }
        return false;
    };
    size_t first = 0;
    while (first < frames && !heard(first))
        ++first;
    size_t end = frames;
    while (end > first && !heard(end - 1))
        --end;
    size_t longest = 0;
    size_t run = 0;
    for (size_t frame = first; frame < end; ++frame) {
        run = heard(frame) ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return {longest, end - first};
}

// A looped melody goes on over its loop points without a drop-out.
TEST(StreamsListening, ALoopedMelodyLoopsWithoutAGap) {
    if (std::getenv(LOOPING_MELODY) != nullptr) {
        PlayLoopedMelody();
        return;
    }
    const std::optional<SRecording> recording = RecordInChild(LOOPING_MELODY);
    ASSERT_TRUE(recording);
    const auto [silence, span] = LongestSilence(*recording);
    const double rate = recording->rate;
    EXPECT_GE(span / rate, LOOPS_HEARD * LOOP_SECONDS) << "the melody was heard too briefly";
    EXPECT_LT(silence / rate, LONGEST_SILENCE_SECONDS)
        << "a drop-out of " << 1000.0 * silence / rate << " ms in " << span / rate << " s";
}

}  // namespace
