/*
 * Reads one monotonic clock at two scales: nanoseconds for the performance counter, whose
 * frequency is therefore a thousand million a second, and milliseconds for the two tick counts.
 */
#include "platform/win32/Timers.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

DWORD MonotonicMilliseconds() {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch());
    // Keeps the low 32 bits: 4294967301 ms gives 5.
    return static_cast<DWORD>(now.count());
}

}  // namespace

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (frequency == nullptr)
        return FALSE;
    frequency->QuadPart = 1000000000;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (count == nullptr)
        return FALSE;
    count->QuadPart =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
    return TRUE;
}

DWORD GetTickCount() { return MonotonicMilliseconds(); }

DWORD timeGetTime() { return MonotonicMilliseconds(); }
