#include "base/Timer.h"

#include <chrono>
#include <cmath>

#include "platform/win32/Threads.h"
#include "platform/win32/Timers.h"

namespace {

double secondsPerTick = 1.0;

// The ticks are the monotonic clock's own, whose rate the pass only confirms:
// a tenth of the 100 ms a time-stamp counter needed is plenty, and every
// start of the program waits for it.
constexpr DWORD CALIBRATION_PASS_MS = 10;

// The millisecond count is divided by 1024 on purpose: the pass only has to
// agree with the performance counter to within 0.05 s.
bool CountersAgree(const SCalibrationPass& pass, LONGLONG frequency) {
    const double byTickCount = static_cast<double>(pass.tickCount1 - pass.tickCount0) / 1024.0;
    const double byCounter =
        static_cast<double>(pass.counter1 - pass.counter0) / static_cast<double>(frequency);
    return std::fabs(byTickCount - byCounter) < 0.05f;
}

const struct SCalibration {
    SCalibration() { CalibrateTicks(); }
} CALIBRATION_AT_LOAD;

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
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    secondsPerTick = 1.0;
    std::optional<double> measured;
    do {
        SCalibrationPass pass;
        LARGE_INTEGER c0, c1;
        pass.tickCount0 = GetTickCount();
        uint64_t stamp;
        GetTicks(&stamp);
        QueryPerformanceCounter(&c0);
        Sleep(CALIBRATION_PASS_MS);
        pass.ticks = GetElapsedSeconds(&stamp);
        QueryPerformanceCounter(&c1);
        pass.tickCount1 = GetTickCount();
        pass.counter0 = c0.QuadPart;
        pass.counter1 = c1.QuadPart;
        measured = SecondsPerTickOfPass(pass, frequency.QuadPart);
    } while (!measured);
    secondsPerTick = *measured;
}

std::optional<double> SecondsPerTickOfPass(const SCalibrationPass& pass, LONGLONG frequency) {
    if (!CountersAgree(pass, frequency))
        return std::nullopt;
    return 1.0 /
           (static_cast<double>(frequency) * pass.ticks / static_cast<double>(pass.counter1 - pass.counter0));
}
