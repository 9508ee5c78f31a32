#pragma once
// The no-sound output mixes on a clock of the layer, in step with the wall
// clock, into a buffer nobody hears. A program that measures the mixing
// stops that clock and renders in its own thread instead.

#include <cstdint>

void SetNoSoundClock(bool running);
// Mixes `count` stereo 16-bit frames into `frames`; false without an open
// no-sound output.
bool RenderNoSound(int16_t* frames, int count);
