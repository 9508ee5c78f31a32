#pragma once
// Dynamic libraries over dlopen. Modules open with RTLD_NOW | RTLD_LOCAL so
// that one module's copy of the base library never binds to another's.
// A bare name is looked for in the program's own folder only: never in the
// current folder, nor in the system's search path, so a library dropped where
// a player starts the game cannot run. A name with a path is resolved like
// any other path (see Paths.h). A bare name registered as a system library
// (SystemLibrary.h) is served from its table, never from a file.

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

// The full path of the running program, in the Windows spelling (backslash
// separators), cut to fit the buffer with its zero; the length copied, 0 on
// failure. Kept: the program's own path (module null). Dropped: the paths of
// other modules (0).
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
