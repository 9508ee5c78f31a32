#pragma once
// What the melody tests share: an engine over the recording library, started
// and published in the registry as the program has it, so that its fade
// worker finds it; a main storage that only has a folder name; a game timer
// the test sets; a clock for the fade worker that stands in for its 100 ms
// sleeps, can hold the worker at a tick and stamps every library call with
// its time; and a bounded run for calls that could deadlock, one of which
// lets the held worker go once the call has taken it to stop it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kavio/IDataStorage.h"
#include "sfx/engine/SoundEngine.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/NullModules.h"
#include "tests/support/RecordingSoundLibrary.h"
#include "tests/support/RegistrySlot.h"

using namespace std::chrono_literals;

// A main storage for its name alone: melodies are opened by the library as
// plain files of the folder it names.
class CFolderNameStorage : public CTRefCount<IDataStorage> {
public:
    explicit CFolderNameStorage(std::string name) : sName(std::move(name)) {}

    bool IsExist(const char*) override { return false; }
    IDataStream* CreateStream(const char*, int) override { return nullptr; }
    IDataStream* OpenStream(const char*, int) override { return nullptr; }
    bool GetStreamStats(const char*, SStorageElementStats*) override { return false; }
    bool DestroyElement(const char*) override { return false; }
    bool RenameElement(const char*, const char*) override { return false; }
    IStorageEnumerator* CreateEnumerator() override { return nullptr; }
    const char* GetName() override { return sName.c_str(); }
    void SetName(std::string name) { sName = std::move(name); }
    bool AddStorage(IDataStorage*, const char*) override { return false; }
    bool RemoveStorage(const char*) override { return false; }

private:
    std::string sName;
};

class CSetTimer : public CNullGameTimer {
public:
    Milliseconds GetRealTime() override { return nRealTime; }

    Milliseconds nRealTime = 0;
};

// Only a hang outlasts this, however busy the machine.
constexpr std::chrono::milliseconds HANG_LIMIT = 60s;

struct SStampedCall {
    uint32_t time;
    std::string call;
    bool fromWorker;
};

// The fade worker's clock. Each wait moves it on by the tick, and notes the
// engine's stream volume as the tick left it.
class CFadeClock {
public:
    explicit CFadeClock(ISFX* engine) : pEngine(engine) {}

    void Wait(DWORD milliseconds) {
        const float volume = pEngine->GetStreamVolume();
        std::unique_lock<std::mutex> guard(oLock);
        vVolumes.push_back(volume);
        nNow += milliseconds;
        oChanged.notify_all();
        const size_t tick = vVolumes.size();
        // Bounded: a test that forgets to let go fails instead of hanging.
        oChanged.wait_for(guard, HANG_LIMIT, [&] { return nHoldAt != tick; });
    }

    // The worker waits at its n-th tick (from 1) until Release.
    void HoldAt(size_t tick) {
        const std::lock_guard<std::mutex> guard(oLock);
        nHoldAt = tick;
    }
    void Release() {
        const std::lock_guard<std::mutex> guard(oLock);
        nHoldAt = 0;
        oChanged.notify_all();
    }
    // Whether the worker has reached its n-th wait within the limit.
    bool WaitForTick(size_t tick, std::chrono::milliseconds limit = HANG_LIMIT) {
        std::unique_lock<std::mutex> guard(oLock);
        return oChanged.wait_for(guard, limit, [&] { return vVolumes.size() >= tick; });
    }
    uint32_t Now() {
        const std::lock_guard<std::mutex> guard(oLock);
        return nNow;
    }
    std::vector<float> Volumes() {
        const std::lock_guard<std::mutex> guard(oLock);
        return vVolumes;
    }
    // The library calls with the time each was made at.
    void Stamp(const std::string& call) {
        const std::lock_guard<std::mutex> guard(oLock);
        vCalls.push_back({nNow, call, CStreamFadeOff::IsWorkerThread()});
    }
    std::vector<SStampedCall> Calls() {
        const std::lock_guard<std::mutex> guard(oLock);
        return vCalls;
    }
    void Restart() {
        const std::lock_guard<std::mutex> guard(oLock);
        nNow = 0;
        vVolumes.clear();
        vCalls.clear();
    }

private:
    ISFX* pEngine;
    std::mutex oLock;
    std::condition_variable oChanged;
    uint32_t nNow = 0;
    size_t nHoldAt = 0;
    std::vector<float> vVolumes;
    std::vector<SStampedCall> vCalls;
};

// Runs `action` on a thread of its own; a run that outlasts the limit has
// deadlocked, and the process cannot go on.
inline void RunWithin(std::chrono::milliseconds limit, const char* what,
                      const std::function<void()>& action) {
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> done = finished->get_future();
    std::thread runner([action, finished] {
        action();
        finished->set_value();
    });
    if (done.wait_for(limit) == std::future_status::ready) {
        runner.join();
        return;
    }
    std::fprintf(stderr, "%s did not return within %lld ms: deadlock\n", what,
                 static_cast<long long>(limit.count()));
    std::fflush(stderr);
    std::abort();
}

// Runs an action when the scope ends, however it ends.
class CAtScopeEnd {
public:
    explicit CAtScopeEnd(std::function<void()> action) : pAction(std::move(action)) {}
    ~CAtScopeEnd() { pAction(); }
    CAtScopeEnd(const CAtScopeEnd&) = delete;
    CAtScopeEnd& operator=(const CAtScopeEnd&) = delete;

private:
    std::function<void()> pAction;
};

inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

constexpr const char* DATA_FOLDER = "C:\\Game\\Data\\";

inline std::string MelodyFile(const std::string& name, const char* extension = ".mp3") {
    return DATA_FOLDER + name + extension;
}

// The engine started over the recording library with melody files that
// open, published as the sound engine, its worker on the test's clock.
class StreamTestBase : public ::testing::Test {
protected:
    StreamTestBase() {
        ResetLibrary();
        pTimer->nRealTime = 1000;
        EXPECT_TRUE(pEngine->Start(nullptr, 0, FSOUND_OUTPUT_DSOUND, 44100, 32));
        pEngine->GetFadeOff().SetTickWait([this](DWORD milliseconds) { oClock.Wait(milliseconds); });
        pEngine->Update();
        Library().TakeCalls();
    }
    ~StreamTestBase() override {
        oClock.Release();
        RunWithin(10s, "Stop", [this] { pEngine->Stop(); });
        EXPECT_TRUE(Library().JoinEndThreads(10s)) << "an end callback never returned";
        Library().onCall = nullptr;
    }

    static SSoundLibraryCalls& Library() { return SoundLibraryCalls(); }

    // The library back to its first state, melody files opening, each call
    // stamped and handed to pOnCall.
    void ResetLibrary() {
        Library().Reset();
        Library().openStreams = true;
        Library().onCall = [this](const std::string& call) {
            oClock.Stamp(call);
            if (pOnCall)
                pOnCall(call);
        };
    }

    // Fades find no engine from here on, as when the engine was never
    // published.
    void UnpublishEngine() {
        oEngineSlot.Set(nullptr);
        pEngine->GetFadeOff().Init();
    }

    // Plays the melody at once and forgets the calls.
    void Play(const char* name, bool looped = false) {
        pEngine->PlayStream(name, looped, 0);
        ASSERT_TRUE(pEngine->IsStreamPlaying()) << name;
        Library().TakeCalls();
    }

    // Plays "a" and fades it out over two seconds towards the queued "b",
    // the worker held at its n-th tick.
    void FadeAToBHeldAt(size_t tick) {
        Play("a");
        oClock.HoldAt(tick);
        pEngine->PlayStream("b", false, 2000);
        ASSERT_TRUE(oClock.WaitForTick(tick)) << "the worker never reached tick " << tick;
    }

    // Lets the worker run to its end, which has to come.
    void FinishFade() {
        oClock.Release();
        ASSERT_TRUE(WaitFor([this] { return !pEngine->GetFadeOff().IsRunning(); }, HANG_LIMIT))
            << "the fade never ended";
    }

    // Runs `call`, which ends the worker held by the clock and waits for it,
    // and lets the worker go only once the call has taken it to end it: the
    // worker, still held, no longer counts as running, and the stop request
    // follows without a wait. Let go before that, the worker would fade on
    // by itself ahead of the call. A call that never takes the worker lets
    // it go as it returns, and the test's checks tell.
    void RunStoppingTheHeldWorker(const char* what, const std::function<void()>& call) {
        std::atomic<bool> returned{false};
        std::thread releaser([&] {
            WaitFor([&] { return returned.load() || !pEngine->GetFadeOff().IsRunning(); }, HANG_LIMIT);
            oClock.Release();
        });
        RunWithin(HANG_LIMIT, what, call);
        returned = true;
        releaser.join();
    }

    // The calls since the last look, with the end callback's function and
    // engine shown as "set".
    static std::vector<std::string> TakeCalls() {
        std::vector<std::string> calls = Library().TakeCalls();
        for (std::string& call : calls) {
            if (call.starts_with("FSOUND_Stream_SetEndCallback(") && !call.ends_with(",null,null)"))
                call = call.substr(0, call.find(',')) + ",set)";
        }
        return calls;
    }

    // The volumes the engine sent to a channel, in order.
    std::vector<int> VolumesSentTo(int channel) {
        std::vector<int> volumes;
        const std::string prefix = "FSOUND_SetVolume(" + std::to_string(channel) + ",";
        for (const std::string& call : Library().CopyCalls())
            if (call.starts_with(prefix))
                volumes.push_back(std::stoi(call.substr(prefix.size())));
        return volumes;
    }

    // The engine names its output when it starts; the tests need none of it.
    CDebugOutputCapture oQuiet{[](const char*) {}};
    CRefPtr<CFolderNameStorage> pStorage = new CFolderNameStorage(DATA_FOLDER);
    CRegistrySlot oStorageSlot{SINGLETON_MAIN_STORAGE, pStorage.Get()};
    CRefPtr<CSetTimer> pTimer = new CSetTimer;
    CRegistrySlot oTimerSlot{SINGLETON_GAME_TIMER, pTimer.Get()};
    CRefPtr<CSoundEngine> pEngine = new CSoundEngine;
    CRegistrySlot oEngineSlot{SINGLETON_SFX, pEngine.Get()};
    CFadeClock oClock{pEngine.Get()};
    // What the test does at a library call, on the thread that makes it.
    std::function<void(const std::string& call)> pOnCall;
};
