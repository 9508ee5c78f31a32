#pragma once
// Kavio's exports through which every deliverable reaches its static
// objects: the save/load system, the singleton registry and the scratch
// buffers (see base/KavioBinding.h for how deliverables bind to them). Each
// object is built on the first call of its hook, so that whichever static
// initialiser reaches Kavio first finds it complete. The services that the
// registry creates with itself must not call these hooks while being built.

#include "base/KavioBinding.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/ISingleton.h"
#include "platform/win32/Types.h"

// The same save/load system on every call.
DLL_EXPORT ISaveLoadSystem* GetSLS_Hook();

// The same registry on every call.
DLL_EXPORT ISingleton* GetSingletonGlobal_Hook();

// Temporary buffer `index` with room for at least `size` bytes; null for an
// index outside 0 to 9. Scratch until the next call with the same index.
DLL_EXPORT BYTE* GetTempRawBuffer_Hook(unsigned size, int index);

// The three hooks as a table, for this binary's own binding; not exported.
extern "C" const SKavioHooks* GetOwnKavioHooks();
