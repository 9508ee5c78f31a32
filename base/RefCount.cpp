#include "base/RefCount.h"

#include <cstdlib>

#include "base/StringFormat.h"
#include "platform/crt/LeakCheck.h"

void ReportReferencesStuck(const void* object, uint32_t word, int n) {
    DebugTrace(
        "Reference count 0x%08X cannot take %d more: its full field stays full and the object is kept for "
        "the rest of the run\n",
        word, n);
    // Nothing will free it: a leak report at exit would only repeat the line.
    NCrt::KeepForTheRun(object);
}

void StopReferenceFault(uint32_t word, int n) {
    DebugTrace("Reference count 0x%08X cannot change by %d - stopping\n", word, n);
    std::abort();
}
