#pragma once
// A high-resolution interval timer. A tick stamp is a raw reading of the
// monotonic clock, owned by the caller; the clock's seconds per tick are
// measured once per deliverable at start-up against the performance counter,
// and are 1.0 until then.

#include <cstdint>

// Reads the clock into `stamp` and returns the reading.
uint64_t GetTicks(uint64_t* stamp);

// Seconds since `stamp`, which then holds the new reading, so consecutive
// calls measure consecutive laps.
double GetElapsedSeconds(uint64_t* stamp);

double TicksToSeconds(int64_t ticks);

// Runs at static initialisation; sleeps at least 100 ms.
void CalibrateTicks();
