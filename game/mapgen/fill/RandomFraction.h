#pragma once
// A draw of the generator's random generator as a fraction: divided by
// 2^32 - 1, so that both 0 and 1 can come out.

#include "kavio/IRandomGen.h"

inline double DrawFractionUpToOne(IRandomGen& random) { return random.Get() / 4294967295.0; }
