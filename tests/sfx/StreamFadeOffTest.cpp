// Fading a melody out on the fade worker, on the test's clock: how the
// volume falls tick by tick, the silence that follows, the hand-over to the
// queued melody, requests that come during a fade, and fades in saved games.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "kavio/serial/ValueForms.h"
#include "tests/sfx/StreamTestSupport.h"
#include "tests/support/SaverTestSupport.h"

namespace {

using Calls = std::vector<std::string>;

constexpr float VOLUME_TOLERANCE = 1e-5f;

// The time of the first call of that text, or -1.
int64_t TimeOf(const std::vector<SStampedCall>& calls, const std::string& call) {
    for (const SStampedCall& stamped : calls)
        if (stamped.call == call)
            return stamped.time;
    return -1;
}

bool WasOpened(const Calls& calls, const std::string& name) {
    const std::string open = "FSOUND_Stream_OpenFile(\"" + MelodyFile(name);
    return std::any_of(calls.begin(), calls.end(),
                       [&](const std::string& call) { return call.starts_with(open); });
}

Bytes SaveEngine(CSoundEngine* engine) {
    return Save([&](IStructureSaver* saver) { engine->Serialize(saver); });
}

// The fade worker's saved chunks inside an engine's form.
struct SSavedFade {
    float volume = -1;
    float step = -1;
    uint8_t running = 0;
};

SSavedFade ReadSavedFade(const Bytes& engine) {
    SSavedFade fade;
    CRefPtr<IStructureSaver> reader = Open(engine);
    if (!reader->StartChunk(9))
        return fade;
    SerializeChunk(reader.Get(), CStreamFadeOff::CHUNK_VOLUME, fade.volume);
    SerializeChunk(reader.Get(), CStreamFadeOff::CHUNK_STEP, fade.step);
    reader->DataChunk(CStreamFadeOff::CHUNK_RUNNING, &fade.running, 1);
    return fade;
}

// A tick wait on the test's clock that counts its living copies; a copy
// that the worker drops takes its time to go, as the last work of a thread
// may.
class CCountedWait {
public:
    CCountedWait(std::shared_ptr<std::atomic<int>> live, CFadeClock* clock)
        : pLive(std::move(live)), pClock(clock) {
        ++*pLive;
    }
    CCountedWait(const CCountedWait& other) : pLive(other.pLive), pClock(other.pClock) { ++*pLive; }
    CCountedWait& operator=(const CCountedWait&) = delete;
    ~CCountedWait() {
        if (CStreamFadeOff::IsWorkerThread())
            std::this_thread::sleep_for(30ms);
        --*pLive;
    }

    void operator()(DWORD milliseconds) const { pClock->Wait(milliseconds); }

private:
    std::shared_ptr<std::atomic<int>> pLive;
    CFadeClock* pClock;
};

class StreamFadeOffTest : public StreamTestBase {};

TEST_F(StreamFadeOffTest, TwoSecondsFadeInTwentyTicksThenHalfASecondOfSilence) {
    Play("a");
    // Held, so that the fade cannot be over before the melodies are looked at.
    oClock.HoldAt(1);
    pEngine->PlayStream("b", true, 2000);
    EXPECT_EQ(pEngine->GetQueuedMelody().name, "b");
    EXPECT_EQ(pEngine->GetCurrentMelody().name, "a");
    FinishFade();

    const std::vector<float> volumes = oClock.Volumes();
    ASSERT_EQ(volumes.size(), 24u) << "twenty ticks down, four more waits of the 500 ms silence";
    for (size_t tick = 0; tick < 20; ++tick)
        EXPECT_NEAR(volumes[tick], 1.0f - 0.05f * static_cast<float>(tick + 1), VOLUME_TOLERANCE) << tick;
    EXPECT_EQ(volumes[19], 0.0f);
    const std::vector<SStampedCall> stamped = oClock.Calls();
    const int64_t silent = TimeOf(stamped, "FSOUND_SetVolume(0,0)");
    EXPECT_EQ(silent, 1900);
    EXPECT_EQ(TimeOf(stamped, "FSOUND_Stream_Close(T1)") - silent, 500);
    const std::vector<int> sent = VolumesSentTo(0);
    ASSERT_EQ(sent.size(), 20u);
    for (size_t tick = 1; tick < sent.size(); ++tick)
        EXPECT_NEAR(sent[tick - 1] - sent[tick], 12.75, 1.0) << tick;

    EXPECT_EQ(pEngine->GetCurrentMelody().name, "b");
    EXPECT_TRUE(pEngine->GetCurrentMelody().looped);
    EXPECT_EQ(pEngine->GetQueuedMelody().name, "");
    EXPECT_TRUE(pEngine->IsStreamPlaying());
    EXPECT_FLOAT_EQ(pEngine->GetStreamVolume(), 1.0f);
    EXPECT_EQ(VolumesSentTo(1), std::vector<int>{255});
}

TEST_F(StreamFadeOffTest, AMinuteLongFadeLowersEverySevenTicks) {
    Play("a");
    pEngine->PlayStream("b", false, 60000);
    FinishFade();
    const std::vector<float> volumes = oClock.Volumes();
    std::vector<size_t> lowered;
    float previous = 1.0f;
    for (size_t tick = 0; tick < volumes.size(); ++tick) {
        if (volumes[tick] < previous) {
            lowered.push_back(tick + 1);
            EXPECT_NEAR(previous - volumes[tick], std::min(previous, 700.0f / 60000.0f), 1e-4f) << tick;
        }
        previous = volumes[tick];
    }
    ASSERT_GE(lowered.size(), 80u);
    for (size_t i = 0; i < lowered.size(); ++i)
        EXPECT_EQ(lowered[i], 7 * (i + 1)) << i;
    EXPECT_EQ(pEngine->GetCurrentMelody().name, "b");
}

TEST_F(StreamFadeOffTest, AnotherFadeRequestOnlyReplacesTheQueuedMelody) {
    ASSERT_NO_FATAL_FAILURE(FadeAToBHeldAt(5));
    pEngine->PlayStream("c", true, 3000);
    EXPECT_EQ(pEngine->GetQueuedMelody().name, "c");
    FinishFade();

    EXPECT_EQ(oClock.Volumes().size(), 24u) << "the running fade kept its timing";
    const Calls calls = Library().CopyCalls();
    EXPECT_FALSE(WasOpened(calls, "b"));
    EXPECT_TRUE(WasOpened(calls, "c"));
    EXPECT_EQ(pEngine->GetCurrentMelody().name, "c");
    EXPECT_TRUE(pEngine->GetCurrentMelody().looped);
}

// The running worker stops, which stops the faded melody and starts the
// queued one; the new fade lowers that one from full volume.
TEST_F(StreamFadeOffTest, AFadedStopDuringAFadeFadesTheQueuedMelody) {
    ASSERT_NO_FATAL_FAILURE(FadeAToBHeldAt(5));
    RunStoppingTheHeldWorker("StopStream(3000)", [this] { pEngine->StopStream(3000); });
    FinishFade();

    EXPECT_TRUE(WasOpened(Library().CopyCalls(), "b"));
    EXPECT_NEAR(pEngine->GetFadeOff().GetStep(), 1.0f / 3000.0f, 1e-9f);
    const std::vector<int> sent = VolumesSentTo(1);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], 255);
    EXPECT_EQ(sent[1], 246) << "a tenth of a second of a three-second fade from full volume";
    EXPECT_FALSE(pEngine->IsStreamPlaying()) << "nothing was queued after b";
    EXPECT_EQ(pEngine->GetCurrentMelody().name, "");
}

TEST_F(StreamFadeOffTest, AFadeWithoutAnEngineLeavesTheMelodyAndQueues) {
    UnpublishEngine();
    Play("a");
    pEngine->PlayStream("b", false, 2000);
    EXPECT_FALSE(pEngine->GetFadeOff().IsRunning());
    EXPECT_EQ(pEngine->GetCurrentMelody().name, "a");
    EXPECT_EQ(pEngine->GetQueuedMelody().name, "b");
    EXPECT_EQ(TakeCalls(), Calls{});
}

// Left running, the worker would fade the melody started at once and stop
// it.
TEST_F(StreamFadeOffTest, ACutOverDuringAFadeEndsTheFadeAndKeepsTheQueue) {
    ASSERT_NO_FATAL_FAILURE(FadeAToBHeldAt(3));
    RunStoppingTheHeldWorker("PlayStream", [this] { pEngine->PlayStream("c", false, 0); });

    EXPECT_FALSE(pEngine->GetFadeOff().IsRunning());
    EXPECT_EQ(pEngine->GetCurrentMelody().name, "c");
    EXPECT_EQ(pEngine->GetQueuedMelody().name, "b");
    EXPECT_FLOAT_EQ(pEngine->GetStreamVolume(), 1.0f);
    EXPECT_FALSE(WasOpened(Library().CopyCalls(), "b"));
    ASSERT_TRUE(Library().RunEndCallback(Library().Stream(2)));
    EXPECT_EQ(pEngine->GetCurrentMelody().name, "b");
}

// Left running, the worker would fade out the melody that followed and stop
// it.
TEST_F(StreamFadeOffTest, AMelodyThatEndsDuringItsFadeHandsOverAtOnce) {
    ASSERT_NO_FATAL_FAILURE(FadeAToBHeldAt(3));
    ASSERT_TRUE(Library().RunEndCallback(Library().Stream(1)));
    EXPECT_EQ(pEngine->GetCurrentMelody().name, "b");
    FinishFade();

    EXPECT_EQ(oClock.Volumes().size(), 3u);
    EXPECT_TRUE(pEngine->IsStreamPlaying());
    EXPECT_EQ(pEngine->GetCurrentMelody().name, "b");
    EXPECT_FLOAT_EQ(pEngine->GetStreamVolume(), 1.0f);
    EXPECT_EQ(VolumesSentTo(1), std::vector<int>{255});
}

// The worker of the melody that ended is still on its way out when the next
// fade is asked for: the new fade must not be taken for the old one.
TEST_F(StreamFadeOffTest, AFadeAskedForAsTheFadedMelodyEndsStillFades) {
    ASSERT_NO_FATAL_FAILURE(FadeAToBHeldAt(3));
    ASSERT_TRUE(Library().RunEndCallback(Library().Stream(1)));
    ASSERT_EQ(pEngine->GetCurrentMelody().name, "b");
    RunStoppingTheHeldWorker("PlayStream", [this] { pEngine->PlayStream("c", false, 2000); });
    FinishFade();

    EXPECT_EQ(pEngine->GetCurrentMelody().name, "c");
    const std::vector<int> sent = VolumesSentTo(1);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent.back(), 0) << "b faded out";
}

// Nothing of the worker may run once Stop has returned: the engine that
// holds it, and the module, may go right after.
TEST_F(StreamFadeOffTest, NothingOfTheWorkerOutlastsItsStop) {
    const auto live = std::make_shared<std::atomic<int>>(0);
    pEngine->GetFadeOff().SetTickWait(CCountedWait(live, &oClock));
    const int heldByTheEngine = live->load();
    ASSERT_NO_FATAL_FAILURE(FadeAToBHeldAt(1));
    RunStoppingTheHeldWorker("StopStream(0)", [this] { pEngine->StopStream(0); });
    EXPECT_EQ(live->load(), heldByTheEngine) << "the worker was still dropping its tick wait";
    EXPECT_EQ(pEngine->GetCurrentMelody().name, "b");
}

// Reading a saved fade into the worker ends its running fade first, which
// needs the lock for its last call, and then resumes the saved one for the
// time it had left.
TEST_F(StreamFadeOffTest, ReadingASavedFadeDuringAFadeEndsTheRunningOneFirst) {
    ASSERT_NO_FATAL_FAILURE(FadeAToBHeldAt(3));
    CStreamFadeOff& fade = pEngine->GetFadeOff();
    const Bytes saved = Save([&](IStructureSaver* saver) { fade.Serialize(saver); });
    RunStoppingTheHeldWorker("Serialize", [&] { fade.Serialize(Open(saved)); });

    EXPECT_NEAR(1.0f / fade.GetStep(), 1700.0f, 1.0f)
        << "b, at full volume, fades over the time that the saved fade at 0.85 had left";
    const Calls calls = Library().CopyCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "FSOUND_Stream_Close(T1)"), 1);
    EXPECT_TRUE(WasOpened(calls, "b"));
    FinishFade();
    EXPECT_FALSE(pEngine->IsStreamPlaying()) << "the resumed fade stopped b, and nothing was queued";
    EXPECT_EQ(VolumesSentTo(1).back(), 0);
}

TEST_F(StreamFadeOffTest, AGameSavedDuringAFadeResumesItForTheTimeLeft) {
    ASSERT_NO_FATAL_FAILURE(FadeAToBHeldAt(5));
    const Bytes saved = SaveEngine(pEngine);
    const SSavedFade fade = ReadSavedFade(saved);
    EXPECT_NEAR(fade.volume, 0.75f, VOLUME_TOLERANCE);
    EXPECT_FLOAT_EQ(fade.step, 1.0f / 2000.0f);
    EXPECT_EQ(fade.running, 1);
    FinishFade();
    RunWithin(5s, "Stop", [this] { pEngine->Stop(); });

    CRefPtr<CSoundEngine> loaded = new CSoundEngine;
    oEngineSlot.Set(loaded.Get());
    ASSERT_TRUE(loaded->Start(nullptr, 0, FSOUND_OUTPUT_DSOUND, 44100, 32));
    CFadeClock clock(loaded.Get());
    loaded->GetFadeOff().SetTickWait([&clock](DWORD milliseconds) { clock.Wait(milliseconds); });
    // The worker uses the clock: it ends first, whatever fails below.
    const CAtScopeEnd stopFirst([&] {
        clock.Release();
        loaded->Stop();
    });
    clock.HoldAt(1);
    TakeCalls();
    RunWithin(5s, "Serialize", [&] { loaded->Serialize(Open(saved)); });

    ASSERT_TRUE(clock.WaitForTick(1));
    EXPECT_TRUE(loaded->GetFadeOff().IsRunning());
    EXPECT_NEAR(0.75f / loaded->GetFadeOff().GetStep(), 1500.0f, 1.0f);
    EXPECT_TRUE(WasOpened(Library().CopyCalls(), "a"));
    EXPECT_EQ(loaded->GetCurrentMelody().name, "a");
    EXPECT_EQ(loaded->GetQueuedMelody().name, "b");
    clock.Release();
    ASSERT_TRUE(WaitFor([&] { return !loaded->GetFadeOff().IsRunning(); }, 10s));
    const std::vector<float> volumes = clock.Volumes();
    const auto silent = std::find(volumes.begin(), volumes.end(), 0.0f) - volumes.begin() + 1;
    EXPECT_GE(silent, 15) << "ticks of 0.05 from 0.75";
    EXPECT_LE(silent, 16) << "ticks of 0.05 from 0.75";
    EXPECT_EQ(loaded->GetCurrentMelody().name, "b");
}

// A fade from volume 0 has a step of 0: it has no time left to resume.
TEST_F(StreamFadeOffTest, ASavedFadeWithoutTimeLeftStopsItsMelodyAtOnce) {
    Play("a");
    pEngine->SetStreamVolume(0.0f);
    oClock.HoldAt(1);
    pEngine->PlayStream("b", false, 2000);
    ASSERT_TRUE(oClock.WaitForTick(1));
    const Bytes saved = SaveEngine(pEngine);
    const SSavedFade fade = ReadSavedFade(saved);
    ASSERT_EQ(fade.step, 0.0f);
    ASSERT_EQ(fade.running, 1);
    FinishFade();

    CRefPtr<CSoundEngine> loaded = new CSoundEngine;
    oEngineSlot.Set(loaded.Get());
    ASSERT_TRUE(loaded->Start(nullptr, 0, FSOUND_OUTPUT_DSOUND, 44100, 32));
    TakeCalls();
    loaded->Serialize(Open(saved));
    EXPECT_FALSE(loaded->GetFadeOff().IsRunning());
    const Calls calls = Library().CopyCalls();
    EXPECT_FALSE(WasOpened(calls, "a"));
    EXPECT_TRUE(WasOpened(calls, "b"));
    EXPECT_EQ(loaded->GetCurrentMelody().name, "b");
    EXPECT_EQ(loaded->GetQueuedMelody().name, "");
    loaded->Stop();
}

TEST_F(StreamFadeOffTest, SavedMelodiesKeepTheirForm) {
    UnpublishEngine();
    Play("music\\a", true);
    pEngine->PlayStream("music\\b", false, 2000);
    const Bytes saved = SaveEngine(pEngine);
    CRefPtr<IStructureSaver> reader = Open(saved);
    for (const auto& [chunk, name, looped] :
         {std::tuple{10, "music\\a", true}, std::tuple{11, "music\\b", false}}) {
        SCOPED_TRACE(chunk);
        ASSERT_TRUE(reader->StartChunk(static_cast<ChunkID>(chunk)));
        uint8_t loop = 9;
        EXPECT_TRUE(reader->DataChunk(1, &loop, 1));
        EXPECT_EQ(loop, looped ? 1 : 0);
        std::string text;
        SerializeChunk(reader.Get(), 2, text);
        EXPECT_EQ(text, name);
        reader->FinishChunk();
    }
    EXPECT_EQ(ReadSavedFade(saved).running, 0) << "no fade ran";

    CRefPtr<CSoundEngine> loaded = new CSoundEngine;
    ASSERT_TRUE(loaded->Start(nullptr, 0, FSOUND_OUTPUT_DSOUND, 44100, 32));
    TakeCalls();
    loaded->Serialize(Open(saved));
    EXPECT_TRUE(WasOpened(TakeCalls(), "music\\a"));
    EXPECT_TRUE(loaded->IsStreamPlaying());
    EXPECT_TRUE(loaded->GetCurrentMelody().looped);
    EXPECT_EQ(loaded->GetQueuedMelody().name, "music\\b");
    EXPECT_FLOAT_EQ(loaded->GetStreamVolume(), 1.0f);
    loaded->Stop();
}

}  // namespace
