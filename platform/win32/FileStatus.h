#pragma once
// What the file calls and the file search report of one file: its Win32
// attributes, size and times, read from the file system once; and the one way
// the file calls open a file on disk.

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
// The entry `name` of the open folder `folderFd`: one component to look up
// rather than a whole path.
bool GetFileStatusAt(int folderFd, const char* name, SFileStatus* status);
// Whether `nativePath` names an entry at all: a symbolic link counts as
// itself, whether its target is there or not.
bool PathExists(const std::string& nativePath);

// Opens a regular file (or, with `orFolder`, a folder) with the open(2)
// flags, without ever waiting on what the name turns out to be (a FIFO with
// nobody at its other end, a device): anything else is refused, as a data
// folder on Windows holds nothing else a program could open. A descriptor
// whose reads and writes wait as a blocking one's do, or -1.
int OpenRegularFile(const std::string& nativePath, int flags, bool orFolder = false);
