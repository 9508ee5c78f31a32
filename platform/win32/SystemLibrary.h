#pragma once
// Libraries that the program carries itself in place of a system file
// ("ddraw.dll" has no file here). A layer registers a table of its exports
// under the library's file name; LoadLibraryA of that bare name, in any ASCII
// case, then gives a handle on the table instead of opening a file,
// GetProcAddress looks names up in it and FreeLibrary accepts the handle
// without unloading anything. A name with a path always means a file.
// Every module carries its own copy of this layer and so its own table: the
// module that loads a system library registers it first.

#include <span>

#include "platform/win32/Types.h"

struct SSystemLibraryExport {
    const char* name;
    FARPROC address;
};

struct SSystemLibrary {
    const char* fileName;
    std::span<const SSystemLibraryExport> exports;
};

// The record is kept by address and must live as long as the module (a static).
// Registering the same record again does nothing; false when the name is not a
// bare file name, another record already holds it, or the table is full (it
// holds eight).
bool RegisterSystemLibrary(const SSystemLibrary& library);

// The handle on the library registered under the bare name; null when none is.
HMODULE FindSystemLibrary(LPCSTR fileName);

// The registered library behind the handle; null for any other handle.
const SSystemLibrary* GetSystemLibrary(HMODULE module);

// The export of that exact name; null when the table lacks it.
FARPROC GetSystemLibraryExport(const SSystemLibrary& library, LPCSTR procName);
