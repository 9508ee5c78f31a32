#pragma once
// The Windows C runtime's _access. The name goes through the path helper of
// platform/win32 (any case, '\' separators). Kept: modes 0 (exists), 2
// (writable), 4 (readable) and 6; 0 when allowed, -1 otherwise. Dropped: errno.

namespace NCrt {

int _access(const char* path, int mode);

}  // namespace NCrt
