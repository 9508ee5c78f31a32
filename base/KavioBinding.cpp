/*
 * Kavio's hooks are found once, in this binary or in the loaded library, and called to fill the
 * pointers that GetKavioBinding hands out. The object that holds those pointers also owns the
 * library record, so the library stays loaded as long as the binding exists.
 */
#include "base/KavioBinding.h"

#include <list>
#include <memory>

#include "kavio/IRandomGen.h"
#include "platform/win32/Library.h"

// Defined only by Kavio's own code (kavio/Hooks.cpp). Weak and hidden, so it
// is resolved when the binary is linked: null in every binary without Kavio.
extern "C" const SKavioHooks* GetOwnKavioHooks() __attribute__((weak, visibility("hidden")));

namespace {

constexpr char KAVIO_LIBRARY[] = "kavio.dll";

template <class F>
F FindExport(HMODULE module, const char* name) {
    return reinterpret_cast<F>(GetProcAddress(module, name));
}

class CKavioBinding {
public:
    CKavioBinding() {
        SKavioHooks hooks = {};
        // Without a definition the weak function's address is null, so it must be tested before
        // the call. When it is there, no library is loaded.
        if (GetOwnKavioHooks != nullptr) {
            hooks = *GetOwnKavioHooks();
        } else if (SLoadedLibrary* kavio = LoadLibraryRecord(KAVIO_LIBRARY)) {
            // A missing export gives a null hook. Each is tested by itself below, so one gap does
            // not disable the others.
            hooks = {FindExport<GetSLS_HookFunction>(kavio->hModule, "GetSLS_Hook"),
                     FindExport<GetSingletonGlobal_HookFunction>(kavio->hModule, "GetSingletonGlobal_Hook"),
                     FindExport<GetTempRawBuffer_HookFunction>(kavio->hModule, "GetTempRawBuffer_Hook")};
            vLibraries.emplace_back(kavio);
        }
        if (hooks.pfnGetSLS != nullptr)
            binding.pSLS = hooks.pfnGetSLS();
        if (hooks.pfnGetSingletonGlobal != nullptr)
            binding.pSingleton = hooks.pfnGetSingletonGlobal();
        binding.pfnGetTempRawBuffer = hooks.pfnGetTempRawBuffer;
        // The registry is passed in because FindSingleton with the identifier alone would call
        // GetKavioBinding, whose static object is still being built here.
        binding.pRandomGen = FindSingleton<IRandomGen>(binding.pSingleton, SINGLETON_RANDOM_GEN);
    }

    SKavioBinding binding;

private:
    std::list<std::unique_ptr<SLoadedLibrary>> vLibraries;
};

}  // namespace

SLoadedLibrary::~SLoadedLibrary() {
    if (hModule != nullptr)
        FreeLibrary(hModule);
}

SLoadedLibrary* LoadLibraryRecord(const char* fileName) {
    HMODULE module = LoadLibraryA(fileName);
    if (module == nullptr)
        return nullptr;
    return new SLoadedLibrary{module, fileName};
}

const SKavioBinding& GetKavioBinding() {
    static const CKavioBinding binding;
    return binding.binding;
}
