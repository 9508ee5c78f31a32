#pragma once
// A small random-number helper for choices that need no reproducibility
// across saves or players. Its seed starts at 0 in every deliverable and is
// never set from outside, so the sequence is the same at every start. The
// game's reproducible numbers come from Kavio's random generator instead.

// 0 to 32767.
int GetRandom();
