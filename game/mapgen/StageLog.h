#pragma once
// The generator's only log: how long each stage of building a map took. The
// caller keeps the stage clock, a tick count taken when the build starts;
// each line tells the time since the previous line (or the start) and sets
// the clock anew.

#include "platform/win32/Types.h"

// Writes "<stage> <milliseconds> ms" to the debugger output and sets
// `stageStart` to the current tick count.
void LogStageTime(DWORD& stageStart, const char* stage);
