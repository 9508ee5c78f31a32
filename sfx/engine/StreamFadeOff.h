#pragma once
// The worker that fades the melody out before the queued one starts. Start
// reads the engine's stream volume and runs a thread that lowers it every
// 100 ms tick (Step), in steps above 0.01, holds 500 ms of silence once it
// reaches 0, and then calls the engine's StopStream(0), which closes the
// melody and starts the queued one. Stopping a fade ends the worker the same
// way, at once. The worker reaches the engine only through the engine's
// interface, under the module's stream lock (StreamLock.h), and never waits
// for another thread; the main thread waits for the worker only without
// that lock.
//
// The engine holds the worker by value and calls it from the main thread;
// two threads that stop it at once wait for one worker, which one of them
// closes. A saved game keeps the fade's volume and step and whether it ran;
// loading resumes it for the time it had left.

#include <cstdint>
#include <functional>
#include <mutex>

#include "kavio/IStructureSaver.h"
#include "platform/win32/Types.h"

class ISFX;

class CStreamFadeOff {
public:
    static constexpr ChunkID CHUNK_VOLUME = 1;
    static constexpr ChunkID CHUNK_STEP = 3;
    static constexpr ChunkID CHUNK_RUNNING = 4;

    CStreamFadeOff() = default;
    virtual ~CStreamFadeOff();
    CStreamFadeOff(const CStreamFadeOff&) = delete;
    CStreamFadeOff& operator=(const CStreamFadeOff&) = delete;

    // Reading ends any fade first, as Stop does, so it is never called
    // holding the stream lock while a fade runs; it takes the engine from
    // the registry again and resumes a fade that ran; see TakeEndedFade.
    virtual int Serialize(IStructureSaver* saver);

    // Ends any fade, takes the engine from the registry (no reference) and
    // makes the two events; when the engine starts and before a saved fade
    // is read.
    void Init();
    // Ends any fade, then fades the engine's present stream volume to 0 over
    // `fadeMs`. Nothing without an engine, or for a time below 1 ms.
    void Start(int fadeMs);
    // Ends a fade under way and waits for its worker's thread to end,
    // without limit; the worker stops the melody first unless its fade was
    // cancelled. True when a worker ended here and its last act stopped the
    // melody. Never called holding the stream lock.
    bool Stop();
    bool IsRunning();
    // Running and not cancelled; under the stream lock.
    bool IsFading();
    // One tick of `milliseconds`; false once the fade is over.
    bool Step(DWORD milliseconds);
    // Stop, then back to no engine and no events.
    void Clear();
    // From any thread: the melody the fade lowers has ended and the queued
    // one took its place, so the worker ends without touching the stream.
    void Cancel();

    // Whether a fade read from a saved game had no time left, so that the
    // melody it faded must stop at once; answers once per load.
    bool TakeEndedFade();
    // Whether the calling thread is a fade worker, which must not wait for
    // itself.
    static bool IsWorkerThread();

    // How the worker waits between ticks; Sleep unless a test puts in a
    // clock of its own. Set while no fade runs.
    void SetTickWait(std::function<void(DWORD milliseconds)> wait) { pTickWait = std::move(wait); }

    // What the tests look at.
    float GetVolume() const { return fVolume; }
    float GetStep() const { return fStep; }

private:
    static DWORD RunWorker(LPVOID fade);
    void Run();
    void CloseEvents();

    HANDLE hThread = nullptr;
    // Guards the handle alone, never over a wait.
    std::mutex oThreadLock;
    ISFX* pEngine = nullptr;
    float fVolume = 0;
    HANDLE hFinished = nullptr;
    HANDLE hStopRequest = nullptr;
    uint32_t nElapsed = 0;
    float fStep = 0;
    std::function<void(DWORD milliseconds)> pTickWait;
    bool bEndedOnLoad = false;
    // Guarded by the stream lock, as the volume, step and elapsed time are.
    bool bCancelled = false;
    // Set by the worker as it ends; read once its thread has ended.
    bool bStoppedMelody = false;
};
