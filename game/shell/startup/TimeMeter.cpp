/*
 * Turns the time since the stored tick count into milliseconds, cutting fractions: 0.0129 s prints
 * 12.
 */
#include "game/shell/startup/TimeMeter.h"

#include "base/StringFormat.h"
#include "base/Timer.h"

void CTimeMeter::Mark() { GetTicks(&nMark); }

void CTimeMeter::Print(const char* step) {
    DebugTrace("*** Time meter for \"%s\" = %d\n", step,
               static_cast<int>(GetElapsedSeconds(&nMark) * 1000.0));
}
