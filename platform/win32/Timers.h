#pragma once
// The performance counter and the millisecond tick counts, all on the
// monotonic clock. The performance counter counts nanoseconds; GetTickCount
// and timeGetTime count milliseconds from an unspecified start and wrap at
// 2^32, as on Windows. The multimedia timer's resolution calls are dropped:
// its count is always exact to the millisecond here.

#include "platform/win32/Types.h"

// Always succeed.
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);

DWORD GetTickCount();
DWORD timeGetTime();
