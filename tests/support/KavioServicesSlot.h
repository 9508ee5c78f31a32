#pragma once
// Kavio's own services in the registry of this binary's binding (global
// variables, console buffer, random generator, option system), put back at
// the end of the object's life. UnloadModules clears that whole registry,
// while the rest of a test program goes on using the services, and the
// binding's random generator, which holds no reference, must stay alive: the
// same objects come back, not new ones.

#include "base/KavioBinding.h"
#include "kavio/ISingleton.h"
#include "tests/support/RegistrySlot.h"

class CKavioServicesSlot {
public:
    CKavioServicesSlot() = default;
    CKavioServicesSlot(const CKavioServicesSlot&) = delete;
    CKavioServicesSlot& operator=(const CKavioServicesSlot&) = delete;

private:
    CRegistrySlot oGlobalVars{GetKavioBinding().pSingleton, SINGLETON_GLOBAL_VARS};
    CRegistrySlot oConsoleBuffer{GetKavioBinding().pSingleton, SINGLETON_CONSOLE_BUFFER};
    CRegistrySlot oRandomGen{GetKavioBinding().pSingleton, SINGLETON_RANDOM_GEN};
    CRegistrySlot oOptionSystem{GetKavioBinding().pSingleton, SINGLETON_OPTION_SYSTEM};
};
