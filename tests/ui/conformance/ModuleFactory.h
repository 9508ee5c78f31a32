#pragma once
// The interface module's factory as the program reaches it: through the
// module's one export.

#include "base/ModuleDescriptor.h"

DLL_EXPORT SModuleDescriptor* GetModuleDescriptor();

// Null when the descriptor carries none.
inline IObjectFactory* ModuleFactory() {
    SModuleDescriptor* descriptor = GetModuleDescriptor();
    return descriptor != nullptr ? descriptor->Factory : nullptr;
}
