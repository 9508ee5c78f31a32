#pragma once
// The Windows C runtime's _access and _get_osfhandle. _access: the name goes
// through the path helper of platform/win32 (any case, '\' separators). Kept:
// modes 0 (exists), 2 (writable), 4 (readable) and 6; 0 when allowed, -1
// otherwise. _get_osfhandle: the file HANDLE of an open descriptor, for the
// file calls of platform/win32; the descriptor keeps it, so it is never
// closed with CloseHandle. Dropped: errno.

#include <cstdint>

namespace NCrt {

int _access(const char* path, int mode);
// -1 (INVALID_HANDLE_VALUE) when the descriptor is not open.
intptr_t _get_osfhandle(int fd);

}  // namespace NCrt
