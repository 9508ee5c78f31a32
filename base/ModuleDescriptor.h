#pragma once
// The record a module hands the program through its export
// GetModuleDescriptor: who it is and the factory of its classes.

#include "base/ObjectFactory.h"
#include "platform/win32/Types.h"

constexpr int MODULE_VERSION = 0x100;

// A hook run once after its module is loaded.
class IModuleChecker {
public:
    virtual int Reserved() = 0;  // never called; returns 0
    virtual int Check() = 0;     // the loader ignores the result

protected:
    ~IModuleChecker() = default;
};

struct SModuleDescriptor {
    const char* Name;
    int ModuleID;
    int Version;
    IObjectFactory* Factory;  // a descriptor without one is refused
    IModuleChecker* Checker;  // optional
};

using GetModuleDescriptorFunction = SModuleDescriptor* (*)();

// Defines the module's export GetModuleDescriptor. The record holds only
// addresses and literals, so it is complete before the module finishes loading.
#define DEFINE_MODULE_DESCRIPTOR(name, moduleID, factory, checker)                                   \
    DLL_EXPORT SModuleDescriptor* GetModuleDescriptor() {                                            \
        static SModuleDescriptor descriptor = {name, moduleID, MODULE_VERSION, &(factory), checker}; \
        return &descriptor;                                                                          \
    }
