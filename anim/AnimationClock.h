#pragma once
// How every animation's clock runs and travels in saved games.
//
// Saved form: chunk 1 last update time, chunk 2 elapsed time, chunk 3 speed,
// chunk 4 fraction, 4 bytes each.

#include <cstdint>

#include "anim/IAnimation.h"
#include "kavio/IStructureSaver.h"

void StartClock(SAnimationTime& clock, uint32_t time);

// Adds the time since the last update, at the clock's speed, to the elapsed
// time in whole units; the remainder waits in the fraction for the next
// update. The first update after none only sets the time.
void AdvanceClock(SAnimationTime& clock, uint32_t time);

void SerializeClock(IStructureSaver* saver, SAnimationTime& clock);
