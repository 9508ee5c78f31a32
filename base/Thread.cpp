#include "base/Thread.h"

#include <utility>

#include "platform/win32/KernelObject.h"
#include "platform/win32/Threads.h"

namespace {

constexpr size_t STACK_SIZE = 0x100000;

HANDLE CreateManualResetEvent() { return CreateEventA(nullptr, TRUE, FALSE, nullptr); }

}  // namespace

CThread::CThread(int period)
    : hFinishedEvent(CreateManualResetEvent()), hStopEvent(CreateManualResetEvent()), nPeriod(period) {
    InitializeCriticalSection(&oCriticalSection);
}

CThread::~CThread() {
    EnterCriticalSection(&oCriticalSection);
    Stop();
    LeaveCriticalSection(&oCriticalSection);
    DeleteCriticalSection(&oCriticalSection);
    // A worker never started still has the events of its constructor.
    CloseHandle(hFinishedEvent);
    CloseHandle(hStopEvent);
}

void CThread::Start() {
    if (nRunning)
        return;
    // Stop closes both events; they are made again so that a stopped worker
    // can be started once more.
    if (hFinishedEvent == nullptr)
        hFinishedEvent = CreateManualResetEvent();
    if (hStopEvent == nullptr)
        hStopEvent = CreateManualResetEvent();
    ResetEvent(hFinishedEvent);
    ResetEvent(hStopEvent);
    nRunning = 1;
    hThread = CreateThread(nullptr, STACK_SIZE, ThreadProc, this, 0, nullptr);
}

void CThread::Stop() {
    EnterCriticalSection(&oCriticalSection);
    if (nRunning) {
        if (hThread != nullptr) {
            if (WaitForSingleObject(hFinishedEvent, 0) != WAIT_OBJECT_0)
                SetEvent(hStopEvent);
            LeaveCriticalSection(&oCriticalSection);
            WaitForSingleObject(hFinishedEvent, INFINITE);
            // The finished event comes before the worker has left this
            // module's code; only the thread's end says it has, so that the
            // module can be unloaded once Stop returns.
            WaitForSingleObject(hThread, INFINITE);
            EnterCriticalSection(&oCriticalSection);
        }
        CloseHandle(std::exchange(hThread, nullptr));
        ResetEvent(hStopEvent);
        CloseHandle(std::exchange(hStopEvent, nullptr));
        ResetEvent(hFinishedEvent);
        CloseHandle(std::exchange(hFinishedEvent, nullptr));
        nRunning = 0;
    }
    LeaveCriticalSection(&oCriticalSection);
}

DWORD CThread::ThreadProc(LPVOID parameter) {
    auto* self = static_cast<CThread*>(parameter);
    ResetEvent(self->hFinishedEvent);
    while (WaitForSingleObject(self->hStopEvent, 0) != WAIT_OBJECT_0) {
        Sleep(static_cast<DWORD>(self->nPeriod));
        self->Step();
    }
    SetEvent(self->hFinishedEvent);
    return 0;
}
