// The three threads that share a melody, met at the awkward moments: the
// library's stream thread reporting an end while the main thread starts,
// closes or pauses around a melody, and the main thread stopping while the
// fade worker fades, makes its last call or leaves after its melody ended
// by itself. Each case must end in one consistent state whichever thread
// comes first, and no wait may outlast its limit; under ThreadSanitizer they
// also show every access that is not under the lock.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/sfx/SoundTestDoubles.h"
#include "tests/sfx/StreamTestSupport.h"

namespace {

using Calls = std::vector<std::string>;

// Long enough for the thread started in a hook to reach the engine's lock.
constexpr auto LET_IT_ARRIVE = 20ms;

size_t CountOf(const Calls& calls, const std::string& call) {
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
}

class SoundStreamRacesTest : public StreamTestBase {
protected:
    // The end of stream n, reported from the library's side while the main
    // thread makes `call`.
    void EndDuring(const std::string& call, int stream) {
        pOnCall = [this, call, stream](const std::string& made) {
            if (made != call || bFired.exchange(true))
                return;
            Library().EndStreamOnThread(Library().Stream(stream));
            std::this_thread::sleep_for(LET_IT_ARRIVE);
        };
    }

    // Silence, streams on, and a fresh library, clock and hook for the next
    // case of a table.
    void StartOver() {
        pOnCall = nullptr;
        pEngine->EnableStreams(true);
        pEngine->StopStream(0);
        ResetLibrary();
        oClock.Restart();
        bFired = false;
    }

    std::atomic<bool> bFired{false};
};

// A late report of the old melody's end must neither stop the new one nor
// replay the old; the end of a new melody too short to outlast its own start
// must not leave it playing for ever.
TEST_F(SoundStreamRacesTest, AnEndArrivingWhileAMelodyStarts) {
    struct SCase {
        const char* what;
        const char* during;  // null: reported and handled before the start
        int stream;
        bool playing;
    };
    const SCase cases[] = {
        {"the old one's, before the start", nullptr, 1, true},
        {"the old one's, while it closes", "FSOUND_Stream_SetEndCallback(T1,null,null)", 1, true},
        // Paused, so that a call follows the new stream's end callback.
        {"the new one's, before its start is complete", "FSOUND_SetPaused(1,1)", 2, false},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.what);
        StartOver();
        pEngine->PauseStream(row.stream == 2);
        Play("a", true);
        if (row.during == nullptr) {
            Library().EndStreamOnThread(Library().Stream(row.stream));
            ASSERT_TRUE(Library().JoinEndThreads(5s));
        } else {
            EndDuring(row.during, row.stream);
        }

        RunWithin(5s, "PlayStream", [this] { pEngine->PlayStream("b", false, 0); });
        ASSERT_TRUE(Library().JoinEndThreads(5s));
        pOnCall = nullptr;
        EXPECT_EQ(row.during != nullptr, bFired.load());
        const Calls calls = TakeCalls();
        EXPECT_EQ(pEngine->IsStreamPlaying(), row.playing);
        EXPECT_EQ(pEngine->GetCurrentMelody().name, row.playing ? "b" : "");
        EXPECT_EQ(CountOf(calls, "FSOUND_Stream_Play(-1,T2)"), 1u) << testing::PrintToString(calls);
        EXPECT_EQ(CountOf(calls, "FSOUND_Stream_Close(T2)"), 0u) << testing::PrintToString(calls);
        EXPECT_EQ(CountOf(calls, "FSOUND_Stream_Play(-1,T1(closed))"), 0u) << testing::PrintToString(calls);
        EXPECT_EQ(pEngine->GetStreamEndTime(), row.playing ? UINT32_MAX : pTimer->nRealTime);
    }
}

// Whoever comes first, the stream is closed once, and a queued melody
// follows once.
TEST_F(SoundStreamRacesTest, AnEndArrivingWhileTheMainThreadCloses) {
    struct SCase {
        const char* what;
        std::function<void(CSoundEngine*)> close;
        const char* playing;  // null: silence
    };
    const SCase cases[] = {
        {"StopStream", [](CSoundEngine* engine) { engine->StopStream(0); }, "b"},
        {"EnableStreams", [](CSoundEngine* engine) { engine->EnableStreams(false); }, nullptr},
        {"Stop", [](CSoundEngine* engine) { engine->Stop(); }, nullptr},
    };
    UnpublishEngine();
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.what);
        StartOver();
        Play("a");
        pEngine->PlayStream("b", false, 2000);
        ASSERT_EQ(pEngine->GetQueuedMelody().name, "b");
        EndDuring("FSOUND_Stream_SetEndCallback(T1,null,null)", 1);

        RunWithin(5s, row.what, [&] { row.close(pEngine); });
        ASSERT_TRUE(Library().JoinEndThreads(5s));
        pOnCall = nullptr;
        EXPECT_TRUE(bFired.load());
        const Calls calls = TakeCalls();
        EXPECT_EQ(CountOf(calls, "FSOUND_Stream_Close(T1)"), 1u) << testing::PrintToString(calls);
        EXPECT_EQ(pEngine->IsStreamPlaying(), row.playing != nullptr);
        EXPECT_EQ(pEngine->GetCurrentMelody().name, row.playing != nullptr ? row.playing : "");
        EXPECT_EQ(CountOf(calls, "FSOUND_Stream_Play(-1,T2)"), row.playing != nullptr ? 1u : 0u);
        EXPECT_EQ(CountOf(calls, "FSOUND_Stream_Close(T2)"), 0u) << testing::PrintToString(calls);
    }
}

// Stopping at once during a fade ends the fade. While the worker fades, it
// stops the faded melody and the queued one plays on at full volume, never
// faded by a worker left over. Once the faded melody has ended by itself,
// the queued one has taken over and the worker on its way out stops
// nothing: the stop is the one to silence the melody that took over.
TEST_F(SoundStreamRacesTest, StopStreamWhileTheWorkerFadesOrEnds) {
    struct SCase {
        const char* what;
        bool endedFirst;
        const char* playing;  // null: silence
    };
    const SCase cases[] = {
        {"fading", false, "b"},
        {"on its way out after the faded melody ended", true, nullptr},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.what);
        StartOver();
        ASSERT_NO_FATAL_FAILURE(FadeAToBHeldAt(4));
        if (row.endedFirst) {
            ASSERT_TRUE(Library().RunEndCallback(Library().Stream(1)));
            ASSERT_EQ(pEngine->GetCurrentMelody().name, "b");
        }
        RunStoppingTheHeldWorker("StopStream(0)", [this] { pEngine->StopStream(0); });

        EXPECT_FALSE(pEngine->GetFadeOff().IsRunning());
        EXPECT_EQ(pEngine->IsStreamPlaying(), row.playing != nullptr);
        EXPECT_EQ(pEngine->GetCurrentMelody().name, row.playing != nullptr ? row.playing : "");
        EXPECT_EQ(pEngine->GetQueuedMelody().name, "");
        const Calls calls = Library().CopyCalls();
        EXPECT_EQ(CountOf(calls, "FSOUND_Stream_Close(T1)"), 1u) << testing::PrintToString(calls);
        EXPECT_EQ(CountOf(calls, "FSOUND_Stream_Close(T2)"), row.playing != nullptr ? 0u : 1u)
            << testing::PrintToString(calls);
        if (row.playing != nullptr) {
            EXPECT_FLOAT_EQ(pEngine->GetStreamVolume(), 1.0f);
            EXPECT_EQ(VolumesSentTo(1), std::vector<int>{255});
        } else {
            EXPECT_EQ(pEngine->GetStreamEndTime(), pTimer->nRealTime);
        }
    }
}

// A looped melody's end replays it on a new channel from the library's
// stream thread while the main thread pauses every sound but the melody.
TEST_F(SoundStreamRacesTest, PauseAllWhileAnEndReplaysALoopedMelody) {
    CRefPtr<CSoundSample> sample;
    {
        CSoundFiles files;
        files.Add("shot", "RIFF-test-sound");
        sample = CSoundFiles::Sample("shot");
        ASSERT_TRUE(sample->Load(0));
    }
    const CRefPtr<CTestSound> sound = new CTestSound(sample);
    Play("a", true);
    const int soundChannel = pEngine->PlaySound(sound, false, 0);
    ASSERT_GE(soundChannel, 0);
    Library().TakeCalls();
    // Relaxed, so that the flag itself orders nothing between the threads:
    // only the engine's lock may keep the main thread from the stream state
    // that the end thread changes, which ThreadSanitizer checks.
    std::atomic<bool> replaying{false};
    pOnCall = [&](const std::string& call) {
        if (!call.starts_with("FSOUND_SetPan(") || !call.ends_with(",-1)"))
            return;
        replaying.store(true, std::memory_order_relaxed);
        std::this_thread::sleep_for(LET_IT_ARRIVE);
    };
    Library().EndStreamOnThread(Library().Stream(1));
    ASSERT_TRUE(WaitFor([&] { return replaying.load(std::memory_order_relaxed); }))
        << "the looped melody was never replayed";
    RunWithin(5s, "PauseAll", [this] { EXPECT_TRUE(pEngine->PauseAll(true)); });
    ASSERT_TRUE(Library().JoinEndThreads(5s));
    pOnCall = nullptr;

    const Calls calls = TakeCalls();
    EXPECT_EQ(CountOf(calls, "FSOUND_Stream_Play(-1,T1)"), 1u) << testing::PrintToString(calls);
    Calls pauses;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(pauses),
                 [](const std::string& call) { return call.starts_with("FSOUND_SetPaused("); });
    EXPECT_EQ(pauses, Calls{"FSOUND_SetPaused(" + std::to_string(soundChannel) + ",1)"});
}

// The main thread asks the worker to end while the worker already stops the
// melody under the lock; neither may wait for the other.
TEST_F(SoundStreamRacesTest, StopWhileTheWorkerMakesItsLastCall) {
    Play("a");
    std::mutex lock;
    std::condition_variable changed;
    bool inside = false;
    pOnCall = [&](const std::string& call) {
        if (call != "FSOUND_Stream_Close(T1)" || !CStreamFadeOff::IsWorkerThread())
            return;
        {
            const std::lock_guard<std::mutex> guard(lock);
            inside = true;
        }
        changed.notify_all();
        std::this_thread::sleep_for(LET_IT_ARRIVE);
    };
    pEngine->PlayStream("b", false, 300);
    {
        std::unique_lock<std::mutex> guard(lock);
        ASSERT_TRUE(changed.wait_for(guard, 5s, [&] { return inside; }))
            << "the worker never stopped the melody";
    }
    RunWithin(5s, "Stop", [this] { pEngine->Stop(); });
    pOnCall = nullptr;

    EXPECT_FALSE(pEngine->GetFadeOff().IsRunning());
    EXPECT_FALSE(pEngine->IsStreamPlaying());
    EXPECT_EQ(pEngine->GetCurrentMelody().name, "");
    EXPECT_EQ(pEngine->GetQueuedMelody().name, "");
    const Calls calls = Library().CopyCalls();
    EXPECT_EQ(CountOf(calls, "FSOUND_Stream_Close(T1)"), 1u);
    // The worker may have started b before Stop took the lock; then Stop closed it.
    const bool started = CountOf(calls, "FSOUND_Stream_Play(-1,T2)") == 1;
    EXPECT_EQ(CountOf(calls, "FSOUND_Stream_Close(T2)"), started ? 1u : 0u);
}

// Two threads that end a fade at once: one of them waits for the worker and
// closes it, the other finds none, and the melody stops once.
TEST_F(SoundStreamRacesTest, TwoThreadsEndAFadeAtOnce) {
    ASSERT_NO_FATAL_FAILURE(FadeAToBHeldAt(1));
    std::atomic<int> waiting{2};
    std::atomic<int> stopped{0};
    const auto stop = [&] {
        waiting.fetch_sub(1);
        while (waiting.load() > 0)
            std::this_thread::yield();
        if (pEngine->GetFadeOff().Stop())
            stopped.fetch_add(1);
    };
    RunStoppingTheHeldWorker("two stops", [&] {
        std::thread other(stop);
        stop();
        other.join();
    });
    EXPECT_EQ(stopped.load(), 1);
    EXPECT_FALSE(pEngine->GetFadeOff().IsRunning());
    EXPECT_EQ(CountOf(Library().CopyCalls(), "FSOUND_Stream_Close(T1)"), 1u);
    EXPECT_EQ(pEngine->GetCurrentMelody().name, "b");
}

}  // namespace
