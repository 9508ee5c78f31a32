#include "base/RefCount.h"

#include <cstdlib>

#include "base/StringFormat.h"

void StopReferenceCarry(uint32_t word, int n) {
    DebugTrace("Reference count 0x%08X cannot take %d more without carrying into the next field - stopping\n",
               word, n);
    std::abort();
}
