#include "kavio/Hooks.h"

#include "kavio/Singleton.h"
#include "kavio/TempRawBuffers.h"

namespace {

// The buffers are built before the registry, which uses them, and so are
// destroyed after it: the registry's services may still borrow one while the
// registry releases them.
CTempRawBuffers tempRawBuffers;
CSingleton singleton;

}  // namespace

ISingleton* GetSingletonGlobal_Hook() { return &singleton; }

BYTE* GetTempRawBuffer_Hook(unsigned size, int index) { return tempRawBuffers.Get(size, index); }
