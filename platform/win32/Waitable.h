#pragma once
// What WaitForSingleObject waits on: events and threads. Both rest on a
// signal that is set or not and wakes its waiters when set; an automatic-reset
// signal is cleared again by the one wait that it satisfies.

#include <condition_variable>
#include <mutex>

#include "platform/win32/KernelObject.h"

class CSignal {
public:
    CSignal(bool manualReset, bool initialState) : manualReset(manualReset), signalled(initialState) {}

    void Set();
    void Reset();
    bool IsSet();
    // WAIT_OBJECT_0 once set, WAIT_TIMEOUT when `milliseconds` pass first.
    DWORD Wait(DWORD milliseconds);

private:
    std::mutex mutex;
    std::condition_variable changed;
    const bool manualReset;
    bool signalled;
};

class CWaitableObject : public CKernelObject {
public:
    virtual DWORD Wait(DWORD milliseconds) = 0;
};

// The event or thread behind a handle; null for any other handle.
CWaitableObject* GetWaitableObject(HANDLE handle);
