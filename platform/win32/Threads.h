#pragma once
// Threads over the C++ thread library.

#include "Types.h"

// Suspends the calling thread for at least `milliseconds`; 0 only yields.
void Sleep(DWORD milliseconds);
