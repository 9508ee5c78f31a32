#pragma once
// The Windows C runtime's fopen and _fileno. fopen's name goes through the
// path helper of platform/win32 (any case, '\' separators). Kept: the mode
// strings; 't' (text) is accepted and means binary here, with no line-end
// translation either way. Only a regular file opens: a folder does not, as on
// Windows, nor a FIFO or a device, and the open never waits on one. Dropped:
// errno, share modes, mode letters other than "r", "w", "a", '+', 't', 'b'.

#include <cstdio>

namespace NCrt {

// Null when the file cannot be opened or is not a regular file.
std::FILE* fopen(const char* path, const char* mode);
// The descriptor of an open stream; -1 for null.
int _fileno(std::FILE* stream);

}  // namespace NCrt
