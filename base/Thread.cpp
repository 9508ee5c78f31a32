#include "base/Thread.h"

#include <utility>

#include "platform/win32/KernelObject.h"
#include "platform/win32/Threads.h"

namespace {

constexpr size_t STACK_SIZE = 0x100000;

HANDLE CreateManualResetEvent() { return CreateEventA(nullptr, TRUE, FALSE, nullptr); }

}  // namespace

CThread::CThread(int period)
    : finishedEvent(CreateManualResetEvent()), stopEvent(CreateManualResetEvent()), period(period) {
    InitializeCriticalSection(&criticalSection);
}

CThread::~CThread() {
    EnterCriticalSection(&criticalSection);
    Stop();
    LeaveCriticalSection(&criticalSection);
    DeleteCriticalSection(&criticalSection);
    // A worker never started still has the events of its constructor.
    CloseHandle(finishedEvent);
    CloseHandle(stopEvent);
}

void CThread::Start() {
    if (running)
        return;
    // Stop closes both events; they are made again so that a stopped worker
    // can be started once more.
    if (finishedEvent == nullptr)
        finishedEvent = CreateManualResetEvent();
    if (stopEvent == nullptr)
        stopEvent = CreateManualResetEvent();
    ResetEvent(finishedEvent);
    ResetEvent(stopEvent);
    running = 1;
    thread = CreateThread(nullptr, STACK_SIZE, ThreadProc, this, 0, nullptr);
}

void CThread::Stop() {
    EnterCriticalSection(&criticalSection);
    if (running) {
        if (thread != nullptr) {
            if (WaitForSingleObject(finishedEvent, 0) != WAIT_OBJECT_0)
                SetEvent(stopEvent);
            LeaveCriticalSection(&criticalSection);
            WaitForSingleObject(finishedEvent, INFINITE);
            // The finished event comes before the worker has left this
            // module's code; only the thread's end says it has, so that the
            // module can be unloaded once Stop returns.
            WaitForSingleObject(thread, INFINITE);
            EnterCriticalSection(&criticalSection);
        }
        CloseHandle(std::exchange(thread, nullptr));
        ResetEvent(stopEvent);
        CloseHandle(std::exchange(stopEvent, nullptr));
        ResetEvent(finishedEvent);
        CloseHandle(std::exchange(finishedEvent, nullptr));
        running = 0;
    }
    LeaveCriticalSection(&criticalSection);
}

DWORD CThread::ThreadProc(LPVOID parameter) {
    auto* self = static_cast<CThread*>(parameter);
    ResetEvent(self->finishedEvent);
    while (WaitForSingleObject(self->stopEvent, 0) != WAIT_OBJECT_0) {
        Sleep(static_cast<DWORD>(self->period));
        self->Step();
    }
    SetEvent(self->finishedEvent);
    return 0;
}
