#pragma once
// Dynamic libraries over dlopen. Modules open with RTLD_NOW | RTLD_LOCAL so
// that one module's copy of the base library never binds to another's.
// A bare name is looked for in the program's own folder first, then in the
// current folder, as Windows does; a name with a path is resolved like any
// other path (see Paths.h). The system's search path is not used.

#include "platform/win32/Types.h"

// Null when the library is not found or fails to load.
HMODULE LoadLibraryA(LPCSTR fileName);
inline HMODULE LoadLibrary(LPCSTR fileName) { return LoadLibraryA(fileName); }

// Null when the module does not export the name.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

// The library of that name (found as LoadLibraryA finds it) when it is
// loaded, without taking a load; null otherwise. Kept: lookup by file name.
// Dropped: null for the program itself.
HMODULE GetModuleHandleA(LPCSTR fileName);

// Drops one load of the module; it is unmapped when the last one goes.
BOOL FreeLibrary(HMODULE module);
