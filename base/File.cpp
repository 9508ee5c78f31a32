/*
 * Wraps Win32 file handles and path resolution. Open resolves the name to an absolute path, then
 * turns one mode word into the access, sharing and creation arguments of CreateFileA through three
 * helpers that each read their own bits. The handle is INVALID_HANDLE_VALUE whenever nothing is
 * open, and Close and Write test for that before they use it.
 */
#include "base/File.h"

#include <vector>

#include "platform/crt/Io.h"
#include "platform/win32/Files.h"
#include "platform/win32/KernelObject.h"

namespace NFile {

namespace {

DWORD DesiredAccess(DWORD mode) {
    static constexpr DWORD ACCESS_BY_MODE[] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
    // The table has three entries, so access bits of 3 would index past its end; Open refuses them
    // before it calls this.
    return ACCESS_BY_MODE[mode & FILE_MODE_ACCESS_MASK];
}

DWORD ShareMode(DWORD mode) {
    switch (mode & FILE_MODE_SHARE_MASK) {
        case FILE_MODE_SHARE_READ:
            return FILE_SHARE_READ;
        case FILE_MODE_SHARE_WRITE:
            return FILE_SHARE_WRITE;
        case FILE_MODE_SHARE_BOTH:
            return FILE_SHARE_READ | FILE_SHARE_WRITE;
        default:
            return 0;
    }
}

DWORD CreationDisposition(DWORD mode) {
    // FILE_MODE_KEEP counts only together with FILE_MODE_CREATE: 0x1000 truncates an existing
    // file, 0x3000 keeps its contents, and 0x2000 alone still needs the file to exist.
    if ((mode & FILE_MODE_CREATE) == 0)
        return OPEN_EXISTING;
    return (mode & FILE_MODE_KEEP) != 0 ? OPEN_ALWAYS : CREATE_ALWAYS;
}

}  // namespace

CFile::~CFile() { Close(); }

bool CFile::Open(const char* fileName, DWORD mode) {
    // Closing first keeps a reused object from leaking its earlier handle, and means that a
    // refused mode also leaves the object closed.
    Close();
    if ((mode & FILE_MODE_ACCESS_MASK) == 3 || (mode & FILE_MODE_SHARE_MASK) > FILE_MODE_SHARE_BOTH)
        return false;
    const std::string fullPath = GetFullPath(fileName);
    if (fullPath.empty())
        return false;
    SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), nullptr,
                                 (mode & FILE_MODE_NO_INHERIT) ? FALSE : TRUE};
    hFile = CreateFileA(fullPath.c_str(), DesiredAccess(mode), ShareMode(mode), &security,
                        CreationDisposition(mode), FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    sPath = fullPath;
    return true;
}

void CFile::Close() {
    if (hFile != INVALID_HANDLE_VALUE)
        CloseHandle(hFile);
    hFile = INVALID_HANDLE_VALUE;
}

int CFile::Write(const void* data, int count) {
    DWORD written = 0;
    if (hFile == INVALID_HANDLE_VALUE || count <= 0 ||
        !WriteFile(hFile, data, static_cast<DWORD>(count), &written))
        return 0;
    return static_cast<int>(written);
}

bool CFile::SetFileTime(const FILETIME* creationTime, const FILETIME* lastAccessTime,
                        const FILETIME* lastWriteTime) {
    return ::SetFileTime(hFile, creationTime, lastAccessTime, lastWriteTime) != FALSE;
}

bool SetFileTimeByName(const char* fileName, const FILETIME* creationTime, const FILETIME* lastAccessTime,
                       const FILETIME* lastWriteTime) {
    CFile file;
    if (!file.Open(fileName, FILE_MODE_WRITE))
        return false;
    return file.SetFileTime(creationTime, lastAccessTime, lastWriteTime);
}

bool IsFileExist(const char* path) { return NCrt::_access(path, 0) != -1; }

std::string GetFullPath(const char* name) {
    // A path longer than the usual 1024 characters is returned whole rather than cut.
    std::vector<char> buffer(1024);
    DWORD length = GetFullPathNameA(name, static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    // When the buffer is too small the result is the size needed, terminator included; on success
    // it is the length without the terminator, so a nonzero value below the buffer size means the
    // path fitted.
    if (length >= buffer.size()) {
        buffer.resize(length);
        length = GetFullPathNameA(name, static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    }
    if (length == 0 || length >= buffer.size())
        return {};
    return std::string(buffer.data(), length);
}

std::string GetFullFolderPath(const char* folder) {
    std::string path = GetFullPath(folder);
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    return path;
}

}  // namespace NFile
