#pragma once
// RtlGenRandom over getrandom: fills the buffer from the system's random
// source. Kept: all or nothing, FALSE on failure. Dropped: nothing.

#include "platform/win32/Types.h"

BOOL RtlGenRandom(LPVOID buffer, ULONG length);
