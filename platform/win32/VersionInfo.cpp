/*
 * Reads a version record out of a file and hands it over as a version block, which here is a bare
 * VS_FIXEDFILEINFO. The size call and the copy call each open the file and search it anew through
 * FindVersionRecord; nothing is cached between them. VerQueryValueA needs no file: it checks the
 * caller's block and points into it.
 */
#include "platform/win32/VersionInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/win32/ElfVersionRecord.h"
#include "platform/win32/FileStatus.h"
#include "platform/win32/Paths.h"

namespace {

// Reads until the count is done; a file that ends early (it shrank since its
// size was taken) fails the read.
bool ReadAt(int fd, uint64_t offset, void* into, size_t count) {
    auto* at = static_cast<char*>(into);
    while (count > 0) {
        // pread may give fewer bytes than asked, so the loop moves on by what came; 0 means the
        // end of the file and fails below.
        const ssize_t n = ::pread(fd, at, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        offset += static_cast<uint64_t>(n);
        count -= static_cast<size_t>(n);
    }
    return true;
}

bool FindVersionRecord(LPCSTR fileName, VS_FIXEDFILEINFO* record) {
    if (fileName == nullptr || *fileName == '\0')
        return false;
    const int fd = OpenRegularFile(ToNativePath(fileName), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // The descriptor must stay open while the reader calls back for bytes; it is closed afterwards
    // whether or not a record was found.
    const bool found = ::fstat(fd, &st) == 0 && ReadElfVersionRecord(
                                                    static_cast<uint64_t>(st.st_size),
                                                    [fd](uint64_t offset, void* into, size_t count) {
                                                        return ReadAt(fd, offset, into, count);
                                                    },
                                                    record);
    ::close(fd);
    return found;
}

}  // namespace

DWORD GetFileVersionInfoSizeA(LPCSTR fileName, DWORD* handle) {
    if (handle != nullptr)
        *handle = 0;
    VS_FIXEDFILEINFO record;
    return FindVersionRecord(fileName, &record) ? sizeof(record) : 0;
}

BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD /*handle*/, DWORD length, LPVOID data) {
    VS_FIXEDFILEINFO record;
    // The buffer is checked before the file is opened; it must hold the whole record, 13 DWORDs or
    // 52 bytes.
    if (data == nullptr || length < sizeof(record) || !FindVersionRecord(fileName, &record))
        return FALSE;
    std::memcpy(data, &record, sizeof(record));
    return TRUE;
}

BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length) {
    if (block == nullptr || subBlock == nullptr || buffer == nullptr || length == nullptr ||
        std::strcmp(subBlock, "\\") != 0)
        return FALSE;
    // The block is the record itself, so its signature tells a block of ours.
    DWORD signature;
    // Copied out because the block need not be aligned for a DWORD; it must hold at least these
    // four bytes.
    std::memcpy(&signature, block, sizeof(signature));
    if (signature != VS_FFI_SIGNATURE)
        return FALSE;
    *buffer = const_cast<LPVOID>(block);
    *length = sizeof(VS_FIXEDFILEINFO);
    return TRUE;
}
