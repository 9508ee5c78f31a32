#include "base/Timer.h"

#include <chrono>
#include <cmath>

#include "platform/win32/Threads.h"
#include "platform/win32/Timers.h"

namespace {

double secondsPerTick = 1.0;

// The millisecond count is divided by 1024 on purpose: the pass only has to
// agree with the performance counter to within 0.05 s.
bool CountersAgree(DWORD t0, DWORD t1, LONGLONG c0, LONGLONG c1, LONGLONG frequency) {
    const double byTickCount = static_cast<double>(t1 - t0) / 1024.0;
    const double byCounter = static_cast<double>(c1 - c0) / static_cast<double>(frequency);
    return std::fabs(byTickCount - byCounter) < 0.05f;
}

const struct SCalibration {
    SCalibration() { CalibrateTicks(); }
} calibration;

}  // namespace

uint64_t GetTicks(uint64_t* stamp) {
    *stamp = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return *stamp;
}

double GetElapsedSeconds(uint64_t* stamp) {
    const uint64_t start = *stamp;
    const uint64_t now = GetTicks(stamp);
    return TicksToSeconds(static_cast<int64_t>(now - start));
}

double TicksToSeconds(int64_t ticks) { return static_cast<double>(ticks) * secondsPerTick; }

void CalibrateTicks() {
    LARGE_INTEGER frequency, c0, c1;
    QueryPerformanceFrequency(&frequency);
    double ticks;
    DWORD t0, t1;
    secondsPerTick = 1.0;
    do {
        t0 = GetTickCount();
        uint64_t stamp;
        GetTicks(&stamp);
        QueryPerformanceCounter(&c0);
        Sleep(100);
        ticks = GetElapsedSeconds(&stamp);
        QueryPerformanceCounter(&c1);
        t1 = GetTickCount();
    } while (!CountersAgree(t0, t1, c0.QuadPart, c1.QuadPart, frequency.QuadPart));
    secondsPerTick = 1.0 / (static_cast<double>(frequency.QuadPart) * ticks /
                            static_cast<double>(c1.QuadPart - c0.QuadPart));
}
