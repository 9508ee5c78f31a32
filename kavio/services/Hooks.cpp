#include "kavio/services/Hooks.h"

#include "kavio/services/SaveLoadSystem.h"
#include "kavio/services/Singleton.h"
#include "kavio/services/TempRawBuffers.h"

namespace {

CTempRawBuffers& TempRawBuffers() {
    static CTempRawBuffers buffers;
    return buffers;
}

}  // namespace

ISaveLoadSystem* GetSLS_Hook() {
    static CSaveLoadSystem system;
    return &system;
}

ISingleton* GetSingletonGlobal_Hook() {
    // The buffers are built before the registry, which uses them, and so are
    // destroyed after it: the registry's services may still borrow one while
    // the registry releases them.
    TempRawBuffers();
    static CSingleton singleton;
    return &singleton;
}

BYTE* GetTempRawBuffer_Hook(unsigned size, int index) { return TempRawBuffers().Get(size, index); }

const SKavioHooks* GetOwnKavioHooks() {
    static constexpr SKavioHooks HOOKS = {&GetSLS_Hook, &GetSingletonGlobal_Hook, &GetTempRawBuffer_Hook};
    return &HOOKS;
}
