#pragma once
// Events, critical sections and waiting, over the C++ thread library.
// CreateEventA keeps manual and automatic reset and the initial state; it
// drops the security attributes and the name (every event is private to the
// process). A critical section is recursive, as on Windows; spin counts and
// debug information are dropped. WaitForSingleObject waits on events and on
// threads (a thread is signalled when it has ended); close both kinds with
// CloseHandle (KernelObject.h).

#include "platform/win32/Types.h"

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

struct CRITICAL_SECTION {
    void* lock;  // owned by the layer between Initialize and Delete
};

void InitializeCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);

// Null only when out of memory.
HANDLE CreateEventA(LPVOID securityAttributes, BOOL manualReset, BOOL initialState, LPCSTR name);
// FALSE for a handle that is not an event.
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED for a handle that is neither an
// event nor a thread. A wait on an automatic-reset event resets it.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
