#pragma once
// A high-resolution interval timer. A tick stamp is a raw reading of the
// monotonic clock, owned by the caller; the clock's seconds per tick are
// measured once per deliverable at start-up against the performance counter,
// and are 1.0 until then.

#include <cstdint>
#include <optional>

#include "platform/win32/Types.h"

// Reads the clock into `stamp` and returns the reading.
uint64_t GetTicks(uint64_t* stamp);

// Seconds since `stamp`, which then holds the new reading, so consecutive
// calls measure consecutive laps.
double GetElapsedSeconds(uint64_t* stamp);

double TicksToSeconds(int64_t ticks);

// Runs at static initialisation; sleeps at least 10 ms per pass, and repeats
// the pass until the millisecond count and the performance counter agree.
void CalibrateTicks();

// The readings of one calibration pass: GetTickCount before and after, the raw
// ticks of the pass, the performance counter before and after.
struct SCalibrationPass {
    DWORD tickCount0;
    DWORD tickCount1;
    double ticks;
    LONGLONG counter0;
    LONGLONG counter1;
};

// The seconds per tick that a pass measures; empty when its two clocks
// disagree and the pass must be repeated.
std::optional<double> SecondsPerTickOfPass(const SCalibrationPass& pass, LONGLONG frequency);
