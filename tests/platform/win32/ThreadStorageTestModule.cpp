// A module of the thread-storage tests: a thread-local pointer of its own,
// the only variable of its block of thread-local storage, which the dynamic
// linker makes for each thread on its first use.
#include <cstdlib>

#include "platform/win32/Types.h"

namespace {

thread_local void* heldBlock = nullptr;

}  // namespace

// Allocates `bytes` that only the calling thread's storage of this module
// keeps; the address of that storage.
DLL_EXPORT void* HoldInThreadStorage(size_t bytes) {
    heldBlock = std::malloc(bytes);
    return &heldBlock;
}
