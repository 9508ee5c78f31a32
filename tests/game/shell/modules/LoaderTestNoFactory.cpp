// A test module whose descriptor carries no factory; the loader refuses it.
#include "base/ModuleDescriptor.h"

DLL_EXPORT SModuleDescriptor* GetModuleDescriptor() {
    static SModuleDescriptor descriptor = {"Loader test without factory", 0x7E570103, MODULE_VERSION, nullptr,
                                           nullptr};
    return &descriptor;
}
