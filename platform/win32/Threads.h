#pragma once
// Threads over the C++ thread library. CreateThread keeps the start routine,
// its parameter and a handle that is signalled when the thread has ended
// (wait on it with WaitForSingleObject, Sync.h); it drops the security
// attributes, the stack size (the library's default is used), the creation
// flags (a thread always starts at once), the thread id (0) and the exit code. Closing the handle
// does not stop the thread: one still running is left to finish on its own.

#include <cstddef>

#include "platform/win32/Types.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

// Null when the thread cannot be created. `threadId` may be null.
HANDLE CreateThread(LPVOID securityAttributes, size_t stackSize, LPTHREAD_START_ROUTINE startAddress,
                    LPVOID parameter, DWORD creationFlags, DWORD* threadId);

// Suspends the calling thread for at least `milliseconds`; 0 only yields.
void Sleep(DWORD milliseconds);
