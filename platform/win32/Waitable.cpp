#include "platform/win32/Waitable.h"

#include <chrono>

#include "platform/win32/Sync.h"

// Wakes the waiters before letting go of the lock: a waiter that returns
// may destroy the signal at once (the fade worker's finished event), and a
// notification after the unlock would reach a destroyed object.
void CSignal::Set() {
    std::lock_guard<std::mutex> lock(mutex);
    signalled = true;
    changed.notify_all();
}

void CSignal::Reset() {
    std::lock_guard<std::mutex> lock(mutex);
    signalled = false;
}

bool CSignal::IsSet() {
    std::lock_guard<std::mutex> lock(mutex);
    return signalled;
}

DWORD CSignal::Wait(DWORD milliseconds) {
    std::unique_lock<std::mutex> lock(mutex);
    const auto isSignalled = [this] { return signalled; };
    if (milliseconds == INFINITE)
        changed.wait(lock, isSignalled);
    else if (!changed.wait_for(lock, std::chrono::milliseconds(milliseconds), isSignalled))
        return WAIT_TIMEOUT;
    if (!manualReset)
        signalled = false;
    return WAIT_OBJECT_0;
}

CWaitableObject* GetWaitableObject(HANDLE handle) {
    for (EKernelObjectKind kind : {EKernelObjectKind::Event, EKernelObjectKind::Thread}) {
        if (CKernelObject* object = GetKernelObject(handle, kind))
            return static_cast<CWaitableObject*>(object);
    }
    return nullptr;
}
