#pragma once
// The Windows C runtime's fopen, _fileno and _filelength. The name goes through the
// path helper of platform/win32 (any case, '\' separators). Kept: the mode
// strings; 't' (text) is accepted and means binary here, with no line-end
// translation either way. Only a regular file opens: a folder does not, as on
// Windows, nor a FIFO or a device, and the open never waits on one. Dropped:
// errno, share modes, mode letters other than "r", "w", "a", '+', 't', 'b'.

#include <cstdio>

namespace NCrt {

// Null when the file cannot be opened or is not a regular file.
std::FILE* fopen(const char* path, const char* mode);

// The file descriptor under an open stream; -1 for a null stream.
int _fileno(std::FILE* file);

// The size in bytes of the open file descriptor's file; -1 on failure.
long _filelength(int fd);

}  // namespace NCrt
