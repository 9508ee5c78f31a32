#include "sfx/engine/StreamFadeOff.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <utility>

#include "base/KavioBinding.h"
#include "kavio/serial/ValueForms.h"
#include "platform/win32/KernelObject.h"
#include "platform/win32/Sync.h"
#include "platform/win32/Threads.h"
#include "sfx/ISFX.h"
#include "sfx/engine/StreamLock.h"

namespace {

constexpr DWORD TICK_MS = 100;
constexpr uint32_t SILENCE_MS = 500;
// Smaller changes wait for the next tick, so that a long fade costs few calls.
constexpr float SMALLEST_DECREMENT = 0.01f;
constexpr size_t WORKER_STACK_BYTES = 0x100000;

thread_local bool onFadeWorker = false;

bool IsSignalled(HANDLE event) { return event != nullptr && WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

}  // namespace

CStreamFadeOff::~CStreamFadeOff() { Clear(); }

void CStreamFadeOff::Init() {
    Stop();
    const CStreamLock lock;
    CloseEvents();
    pEngine = FindSingleton<ISFX>(SINGLETON_SFX);
    hFinished = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    hStopRequest = CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

void CStreamFadeOff::Clear() {
    Stop();
    const CStreamLock lock;
    CloseEvents();
    pEngine = nullptr;
}

void CStreamFadeOff::CloseEvents() {
    for (HANDLE* event : {&hFinished, &hStopRequest}) {
        if (*event != nullptr)
            CloseHandle(*event);
        *event = nullptr;
    }
}

void CStreamFadeOff::Start(int fadeMs) {
    if (pEngine == nullptr || hFinished == nullptr || hStopRequest == nullptr || fadeMs < 1)
        return;
    Stop();
    const CStreamLock lock;
    bCancelled = false;
    fVolume = pEngine->GetStreamVolume();
    fStep = fVolume / static_cast<float>(fadeMs);
    nElapsed = 0;
    // A cancel with no worker left its request behind.
    ResetEvent(hStopRequest);
    ResetEvent(hFinished);
    const HANDLE thread = CreateThread(nullptr, WORKER_STACK_BYTES, RunWorker, this, 0, nullptr);
    const std::lock_guard guard(oThreadLock);
    hThread = thread;
}

// Of two threads that stop at once, the one that takes the worker's handle
// waits for it and closes it; the other finds no worker.
bool CStreamFadeOff::Stop() {
    HANDLE thread = nullptr;
    {
        const std::lock_guard guard(oThreadLock);
        thread = std::exchange(hThread, nullptr);
    }
    if (thread == nullptr)
        return false;
    if (!IsSignalled(hFinished)) {
        SetEvent(hStopRequest);
        WaitForSingleObject(hFinished, INFINITE);
    }
    // The finished event comes before the worker's thread has ended; a
    // thread left to end on its own could outlive this object.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    ResetEvent(hStopRequest);
    ResetEvent(hFinished);
    return std::exchange(bStoppedMelody, false);
}

bool CStreamFadeOff::IsRunning() {
    {
        const std::lock_guard guard(oThreadLock);
        if (hThread == nullptr)
            return false;
    }
    return !IsSignalled(hFinished);
}

bool CStreamFadeOff::IsFading() {
    const CStreamLock lock;
    return IsRunning() && !bCancelled;
}

void CStreamFadeOff::Cancel() {
    const CStreamLock lock;
    bCancelled = true;
    if (hStopRequest != nullptr)
        SetEvent(hStopRequest);
}

bool CStreamFadeOff::IsWorkerThread() { return onFadeWorker; }

DWORD CStreamFadeOff::RunWorker(LPVOID fade) {
    onFadeWorker = true;
    static_cast<CStreamFadeOff*>(fade)->Run();
    return 0;
}

void CStreamFadeOff::Run() {
    const std::function<void(DWORD)> wait = pTickWait;
    nElapsed = 0;
    ResetEvent(hFinished);
    while (!IsSignalled(hStopRequest)) {
        if (!Step(TICK_MS))
            break;
        if (wait)
            wait(TICK_MS);
        else
            Sleep(TICK_MS);
    }
    // Nothing of this object is touched once the main thread may go on.
    const HANDLE finished = hFinished;
    {
        const CStreamLock lock;
        bStoppedMelody = !bCancelled && pEngine != nullptr;
        if (bStoppedMelody)
            pEngine->StopStream(0);
    }
    SetEvent(finished);
}

// Under the stream lock: a saved game reads the fade's state from the main
// thread while the worker changes it.
bool CStreamFadeOff::Step(DWORD milliseconds) {
    if (pEngine == nullptr)
        return false;
    const CStreamLock lock;
    if (bCancelled)
        return false;
    const uint32_t elapsed = nElapsed + milliseconds;
    const float decrement = static_cast<float>(elapsed) * fStep;
    if (fVolume == 0.0f || !(decrement > SMALLEST_DECREMENT)) {
        nElapsed = elapsed;
    } else {
        fVolume = std::max(fVolume - decrement, 0.0f);
        pEngine->SetStreamVolume(fVolume);
        nElapsed = 0;
    }
    return fVolume > 0.0f || nElapsed < SILENCE_MS;
}

bool CStreamFadeOff::TakeEndedFade() { return std::exchange(bEndedOnLoad, false); }

int CStreamFadeOff::Serialize(IStructureSaver* saver) {
    // A fade under way ends before the lock is taken: its worker needs the
    // lock for its last call.
    if (saver->IsReading())
        Stop();
    const CStreamLock lock;
    SerializeChunk(saver, CHUNK_VOLUME, fVolume);
    SerializeChunk(saver, CHUNK_STEP, fStep);
    if (!saver->IsReading()) {
        // A fade cancelled by its melody's end has nothing left to resume.
        if (IsFading()) {
            uint8_t running = 1;
            saver->DataChunk(CHUNK_RUNNING, &running, sizeof(running));
        }
        return 0;
    }
    // No worker runs any more, so this waits for none under the lock.
    Init();
    uint8_t running = 0;
    saver->DataChunk(CHUNK_RUNNING, &running, sizeof(running));
    bEndedOnLoad = false;
    if (running != 1)
        return 0;
    // The time the fade had left; a fade already silent, or one whose step
    // is 0 or damaged, has none.
    const double remaining = fStep > 0.0f ? static_cast<double>(fVolume) / fStep : 0.0;
    if (remaining >= 1.0)
        Start(static_cast<int>(std::min(remaining, static_cast<double>(INT_MAX))));
    else
        bEndedOnLoad = true;
    return 0;
}
