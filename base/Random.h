#pragma once
// A small random-number helper for choices that need no reproducibility
// across saves or players. Its seed starts at 0 in every deliverable, so the
// sequence is the same at every start; only tests set it, to know the draws
// that follow. The game's reproducible numbers come from Kavio's random
// generator instead.

#include <cstdint>

// 0 to 32767.
int GetRandom();

// Restarts the sequence from `seed`.
void SetRandomSeed(uint32_t seed);
