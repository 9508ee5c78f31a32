#pragma once
// The binding of a deliverable to Kavio. Every deliverable reaches the
// save/load system, the singleton registry, the temporary buffers and the
// random generator through Kavio's three exported hooks. A binary that does
// not carry Kavio's code loads "kavio.dll" by name and looks the hooks up;
// the one that does (kavio.dll itself, or a test program linked with Kavio's
// library) runs the same steps against its own hooks, so that a process never
// sees two registries from one binary. Every deliverable of a process shares
// the one loaded kavio.dll and so its objects.
//
// The binding happens on the first call of GetKavioBinding, which makes it
// come before whatever uses it, whatever the order of static initialisers;
// BIND_TO_KAVIO_AT_LOAD makes a deliverable bind while it loads even before
// anything uses it. The binding goes at static clean-up, after every static
// object that used it while being built, and frees the library it loaded.
//
// A service is found in the registry by FindSingleton<I>(id), never by a
// hand-made cast of ISingleton::Get.

#include <string>

#include "base/ObjectFactory.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/ISingleton.h"
#include "platform/win32/Types.h"

class IRandomGen;

using GetSLS_HookFunction = ISaveLoadSystem* (*)();
using GetSingletonGlobal_HookFunction = ISingleton* (*)();
using GetTempRawBuffer_HookFunction = BYTE* (*)(unsigned size, int index);

// Kavio's exports, as a table.
struct SKavioHooks {
    GetSLS_HookFunction pfnGetSLS;
    GetSingletonGlobal_HookFunction pfnGetSingletonGlobal;
    GetTempRawBuffer_HookFunction pfnGetTempRawBuffer;
};

// Plain pointers to static objects of Kavio: no reference is taken and none
// is released. Each is null when "kavio.dll" did not load or lacks the export.
struct SKavioBinding {
    ISaveLoadSystem* pSLS = nullptr;
    ISingleton* pSingleton = nullptr;
    // Kept for the callers; the binding never calls it.
    GetTempRawBuffer_HookFunction pfnGetTempRawBuffer = nullptr;
    // Singleton -3 of the registry.
    IRandomGen* pRandomGen = nullptr;
};

// A library the binding loaded; destroying the record frees it.
struct SLoadedLibrary {
    HINSTANCE hModule = nullptr;
    std::string fileName;

    ~SLoadedLibrary();
};

// A new record of the library loaded by that name; null when it did not load.
SLoadedLibrary* LoadLibraryRecord(const char* fileName);

// The binding of this binary, made on the first call.
const SKavioBinding& GetKavioBinding();

// Put once in the entry file of a deliverable.
#define BIND_TO_KAVIO_AT_LOAD()                                                   \
    namespace {                                                                   \
    [[maybe_unused]] const SKavioBinding& kavioBindingAtLoad = GetKavioBinding(); \
    }

// The object registered under `id` as interface I, or null when there is none
// (or no registry); no reference is taken.
// Cast rule: an identifier names one interface, so its object is static_cast to it, unchecked.
template <class I>
I* FindSingleton(ISingleton* registry, int id) {
    return registry != nullptr ? static_cast<I*>(registry->Get(id)) : nullptr;
}

// The same in the registry of this binary's binding.
template <class I>
I* FindSingleton(int id) {
    return FindSingleton<I>(GetKavioBinding().pSingleton, id);
}

// A new object (count 0) of the class, made by the common factory; null when
// no loaded module registered it. The identifier names interface I, under
// the cast rule above.
template <class I>
I* CreateCommonObject(int classID) {
    ISaveLoadSystem* system = GetKavioBinding().pSLS;
    IObjectFactory* factory = system != nullptr ? system->GetFactory() : nullptr;
    return factory != nullptr ? static_cast<I*>(factory->CreateObject(classID)) : nullptr;
}

// The class identifier of the object by the common factory; -1 for null, an
// unknown class or no factory.
inline int GetCommonClassID(IRefCount* object) {
    ISaveLoadSystem* system = GetKavioBinding().pSLS;
    IObjectFactory* factory = system != nullptr ? system->GetFactory() : nullptr;
    return factory != nullptr && object != nullptr ? factory->GetObjectTypeID(object) : -1;
}
