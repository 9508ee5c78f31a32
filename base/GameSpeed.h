#pragma once
// Game speeds by name, as the options and the multiplayer settings give them.

// "VeryFast" 4, "Fast" 2, "Slow" -2, "VerySlow" -4; anything else, "Normal"
// too, 0. The comparison is exact.
int SpeedCodeFromName(const char* name);
