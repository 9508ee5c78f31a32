#pragma once
// Thin wrappers over the platform's file calls that every deliverable carries:
// a file handle opened by a mode word, a file-existence test, full-path
// resolution, and the stamping of a file's three times. Failures are results
// (false, 0); nothing is logged.

#include <string>

#include "platform/win32/Types.h"

namespace NFile {

// Bits of the mode word of CFile::Open.
constexpr DWORD FILE_MODE_READ = 0x0000;
constexpr DWORD FILE_MODE_WRITE = 0x0001;
constexpr DWORD FILE_MODE_READ_WRITE = 0x0002;
constexpr DWORD FILE_MODE_ACCESS_MASK = 0x0003;
constexpr DWORD FILE_MODE_SHARE_NONE = 0x0000;
constexpr DWORD FILE_MODE_SHARE_READ = 0x0020;
constexpr DWORD FILE_MODE_SHARE_WRITE = 0x0030;
constexpr DWORD FILE_MODE_SHARE_BOTH = 0x0040;
constexpr DWORD FILE_MODE_SHARE_MASK = 0x0070;
constexpr DWORD FILE_MODE_NO_INHERIT = 0x0080;
constexpr DWORD FILE_MODE_CREATE = 0x1000;
constexpr DWORD FILE_MODE_KEEP = 0x2000;

class CFile {
public:
    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // mode & 3: read, write, or both (3 is refused); mode & 0x70: the sharing
    // (above 0x40 is refused); 0x80: not inherited by child processes; 0x1000:
    // create or truncate, with 0x2000 open or create; without 0x1000 the file
    // must exist. False when the file cannot be opened.
    bool Open(const char* fileName, DWORD mode);
    void Close();
    // Bytes written; 0 when closed, for a count of 0 or less, or on failure.
    int Write(const void* data, int count);
    // Null times are left alone.
    bool SetFileTime(const FILETIME* creationTime, const FILETIME* lastAccessTime,
                     const FILETIME* lastWriteTime);

private:
    HANDLE hFile = INVALID_HANDLE_VALUE;
    std::string sPath;
};

// Opens an existing file for writing and stamps its times; false when it
// cannot be opened or stamped.
bool SetFileTimeByName(const char* fileName, const FILETIME* creationTime, const FILETIME* lastAccessTime,
                       const FILETIME* lastWriteTime);

// True when a file or a folder of that name exists.
bool IsFileExist(const char* path);

// The absolute path of the name, in the Windows spelling ('\'); empty when it
// cannot be made.
std::string GetFullPath(const char* name);

// The absolute path of a folder, ending in '\'; empty when it cannot be made.
std::string GetFullFolderPath(const char* folder);

}  // namespace NFile
