/*
 * Builds critical sections and events on C++ objects reached through opaque pointers. A critical
 * section owns a heap-allocated recursive mutex from InitializeCriticalSection until
 * DeleteCriticalSection. An event is a kernel object around a CSignal, which SetEvent and
 * ResetEvent change and WaitForSingleObject waits on through the virtual Wait.
 */
#include "platform/win32/Sync.h"

#include <mutex>
#include <new>

#include "platform/win32/Waitable.h"

namespace {

std::recursive_mutex& LockOf(CRITICAL_SECTION* section) {
    return *static_cast<std::recursive_mutex*>(section->lock);
}

class CEventObject final : public CWaitableObject {
public:
    static constexpr EKernelObjectKind kKind = EKernelObjectKind::Event;

    CEventObject(bool manualReset, bool initialState) : signal(manualReset, initialState) {}
    EKernelObjectKind GetKind() const override { return kKind; }
    DWORD Wait(DWORD milliseconds) override { return signal.Wait(milliseconds); }

    CSignal signal;
};

}  // namespace

void InitializeCriticalSection(CRITICAL_SECTION* section) { section->lock = new std::recursive_mutex; }

void EnterCriticalSection(CRITICAL_SECTION* section) { LockOf(section).lock(); }

void LeaveCriticalSection(CRITICAL_SECTION* section) { LockOf(section).unlock(); }

void DeleteCriticalSection(CRITICAL_SECTION* section) {
    // No thread may still be inside the section: destroying a locked mutex is undefined behaviour.
    delete &LockOf(section);
    section->lock = nullptr;
}

HANDLE CreateEventA(LPVOID /*securityAttributes*/, BOOL manualReset, BOOL initialState, LPCSTR /*name*/) {
    // Callers expect a null handle when memory runs out, not an exception.
    return ToHandle(new (std::nothrow) CEventObject(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event) {
    auto* object = GetKernelObject<CEventObject>(event);
    if (object == nullptr)
        return FALSE;
    object->signal.Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event) {
    auto* object = GetKernelObject<CEventObject>(event);
    if (object == nullptr)
        return FALSE;
    object->signal.Reset();
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    CWaitableObject* object = GetWaitableObject(handle);
    // The virtual call lets each kind of waitable object decide what it means to be signalled.
    return object == nullptr ? WAIT_FAILED : object->Wait(milliseconds);
}
