#pragma once
// What the file calls and the file search report of one file: its Win32
// attributes, size and times, read from the file system once.

#include <string>

#include "platform/win32/Types.h"

struct SFileStatus {
    DWORD attributes;
    uint64_t size;
    FILETIME creationTime;  // zero when the file system keeps no creation time
    FILETIME lastAccessTime;
    FILETIME lastWriteTime;
    uint64_t device;  // as st_dev encodes it
    uint64_t inode;
    DWORD links;
};

// False when the file cannot be examined. A symbolic link reports its target.
bool GetFileStatus(const std::string& nativePath, SFileStatus* status);
bool GetFileStatus(int fd, SFileStatus* status);
