#pragma once
// Reading the global variables (singleton -1) as numbers, the way settings
// are read everywhere: text parsed with "%i".

// The variable read with "%i" (0 when its text holds no number), or
// `defaultValue` when there is no such variable or no global variables.
int GetGlobalVarInt(const char* name, int defaultValue);
