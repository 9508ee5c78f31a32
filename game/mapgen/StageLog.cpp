#include "game/mapgen/StageLog.h"

#include "base/StringFormat.h"
#include "platform/win32/Timers.h"

void LogStageTime(DWORD& stageStart, const char* stage) {
    const DWORD now = GetTickCount();
    // Unsigned subtraction stays right across the counter's wrap.
    DebugTrace("%s %d ms\n", stage, static_cast<int>(now - stageStart));
    stageStart = now;
}
