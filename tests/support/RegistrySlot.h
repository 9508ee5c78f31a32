#pragma once
// An entry of the singleton registry set for the object's life: at the end
// the entry gets back the object it held before, or is removed when it held
// none, so that a service a test puts in place never outlives the test.

#include "base/RefCount.h"
#include "kavio/ISingleton.h"
#include "kavio/services/Hooks.h"

class CRegistrySlot {
public:
    // Puts `object` under `id` in this binary's registry.
    CRegistrySlot(int id, IRefCount* object) : CRegistrySlot(GetSingletonGlobal_Hook(), id) { Set(object); }
    // Leaves the entry of `id` in `registry` as it is until Set; for a
    // registry reached through a loaded module, or an entry that the code
    // under test sets.
    CRegistrySlot(ISingleton* registry, int id)
        : pRegistry(registry), nId(id), pPrevious(registry->Get(id)) {}
    ~CRegistrySlot() {
        if (pPrevious)
            pRegistry->Register(nId, pPrevious);
        else
            pRegistry->Remove(nId);
    }
    CRegistrySlot(const CRegistrySlot&) = delete;
    CRegistrySlot& operator=(const CRegistrySlot&) = delete;

    void Set(IRefCount* object) { pRegistry->Register(nId, object); }

private:
    ISingleton* pRegistry;
    int nId;
    CRefPtr<IRefCount> pPrevious;
};
