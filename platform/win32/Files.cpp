#include "platform/win32/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/FileStatus.h"
#include "platform/win32/FileTime.h"
#include "platform/win32/KernelObject.h"
#include "platform/win32/Paths.h"

namespace {

class CFileObject final : public CKernelObject {
public:
    static constexpr EKernelObjectKind kKind = EKernelObjectKind::File;

    explicit CFileObject(int fd) : fd(fd) {}
    ~CFileObject() override { ::close(fd); }
    EKernelObjectKind GetKind() const override { return kKind; }

    const int fd;
};

int FileDescriptor(HANDLE file) {
    const CFileObject* object = GetKernelObject<CFileObject>(file);
    return object != nullptr ? object->fd : -1;
}

// Reads or writes until the count is done, the end of the file is reached or
// an error stops it; `done` follows the bytes moved so far, as Windows reports
// them after a partial failure.
template <class Operation>
BOOL Transfer(HANDLE file, void* buffer, DWORD count, DWORD* done, Operation operation) {
    if (done != nullptr)
        *done = 0;
    const int fd = FileDescriptor(file);
    if (fd < 0 || (buffer == nullptr && count > 0))
        return FALSE;
    DWORD moved = 0;
    while (moved < count) {
        const ssize_t n = operation(fd, static_cast<char*>(buffer) + moved, count - moved);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FALSE;
        if (n == 0)
            break;
        moved += static_cast<DWORD>(n);
        if (done != nullptr)
            *done = moved;
    }
    return TRUE;
}

// The open(2) flags of an access and a creation disposition; -1 for a
// combination Windows refuses.
int OpenFlags(DWORD access, DWORD creation) {
    const bool read = (access & GENERIC_READ) != 0;
    const bool write = (access & GENERIC_WRITE) != 0;
    // No access asked of an existing file: a handle that only examines it,
    // which needs no permission on the file itself and never blocks on a pipe.
    if (access == 0 && creation == OPEN_EXISTING)
        return O_PATH;
    int flags = write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY;
    switch (creation) {
        case CREATE_NEW:
            return flags | O_CREAT | O_EXCL;
        case CREATE_ALWAYS:
            return flags | O_CREAT | O_TRUNC;
        case OPEN_EXISTING:
            return flags;
        case OPEN_ALWAYS:
            return flags | O_CREAT;
        case TRUNCATE_EXISTING:
            return write ? flags | O_TRUNC : -1;
        default:
            return -1;
    }
}

std::string WindowsSpelling(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string POSIXSpelling(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Copies text and its terminating zero when the buffer holds them: the length
// without the zero, else the size the buffer needs.
DWORD CopyOut(const std::string& text, DWORD bufferLength, LPSTR buffer) {
    if (buffer == nullptr || text.size() >= bufferLength)
        return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

std::string CurrentFolder() {
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof(buffer)) != nullptr ? WindowsSpelling(buffer) : std::string();
}

// Windows folds '.' and '..' by the text alone, never by what is on disk.
std::string FullPath(const std::string& name) {
    std::string path = WindowsSpelling(name);
    if (path.front() != '\\') {
        const std::string current = CurrentFolder();
        if (current.empty())
            return {};
        path = current + '\\' + path;
    }
    std::vector<std::string> components;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t end = path.find('\\', pos);
        if (end == std::string::npos)
            end = path.size();
        const std::string component = path.substr(pos, end - pos);
        pos = end + 1;
        if (component == "..") {
            if (!components.empty())
                components.pop_back();
        } else if (!component.empty() && component != ".") {
            components.push_back(component);
        }
    }
    std::string result;
    for (const std::string& component : components)
        result += '\\' + component;
    if (result.empty() || path.back() == '\\')
        result += '\\';
    return result;
}

// Where a new name goes: its folder resolved as any path, its last component
// spelt as given, so that a rename can change only the letter case.
std::string NewNativePath(const std::string& name) {
    const size_t slash = name.find_last_of("/\\");
    if (slash == std::string::npos)
        return name;
    if (slash + 1 == name.size())
        return ToNativePath(name);
    return ToNativePath(name.substr(0, slash + 1)) + name.substr(slash + 1);
}

bool SameFile(const std::string& a, const std::string& b) {
    SFileStatus first;
    SFileStatus second;
    return GetFileStatus(a, &first) && GetFileStatus(b, &second) && first.device == second.device &&
           first.inode == second.inode;
}

void FillFileInformation(const SFileStatus& status, BY_HANDLE_FILE_INFORMATION* information) {
    information->dwFileAttributes = status.attributes;
    information->ftCreationTime = status.creationTime;
    information->ftLastAccessTime = status.lastAccessTime;
    information->ftLastWriteTime = status.lastWriteTime;
    // The kernel numbers a device in 32 bits (a 12-bit major, a 20-bit minor),
    // and st_dev's encoding of such a number fits them: the serial number keeps
    // the device whole, so that it and the file index tell every file apart.
    information->dwVolumeSerialNumber = static_cast<DWORD>(status.device);
    information->nFileSizeHigh = static_cast<DWORD>(status.size >> 32);
    information->nFileSizeLow = static_cast<DWORD>(status.size);
    information->nNumberOfLinks = status.links;
    information->nFileIndexHigh = static_cast<DWORD>(status.inode >> 32);
    information->nFileIndexLow = static_cast<DWORD>(status.inode);
}

}  // namespace

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD /*shareMode*/, LPSECURITY_ATTRIBUTES security,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE /*templateFile*/) {
    if (fileName == nullptr || *fileName == '\0')
        return INVALID_HANDLE_VALUE;
    int flags = OpenFlags(desiredAccess, creationDisposition);
    if (flags < 0)
        return INVALID_HANDLE_VALUE;
    if (security == nullptr || !security->bInheritHandle)
        flags |= O_CLOEXEC;
    const bool orFolder = (flagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) != 0;
    // A name that opens as spelt is the one the search for its letter case
    // would find, so the search is made only when that open fails, and a
    // second open only when the search finds another spelling. An open that
    // may create searches first: the file may be there in another case.
    const bool creates = (flags & O_CREAT) != 0;
    const std::string spelt = POSIXSpelling(fileName);
    int fd = creates ? -1 : OpenRegularFile(spelt, flags, orFolder);
    if (fd < 0) {
        const std::string native = ToNativePath(fileName);
        if (creates || native != spelt)
            fd = OpenRegularFile(native, flags, orFolder);
    }
    return fd < 0 ? INVALID_HANDLE_VALUE : ToHandle(new CFileObject(fd));
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, DWORD* bytesRead) {
    return Transfer(file, buffer, bytesToRead, bytesRead,
                    [](int fd, char* at, size_t count) { return ::read(fd, at, count); });
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, DWORD* bytesRead, OVERLAPPED* overlapped) {
    if (overlapped == nullptr)
        return ReadFile(file, buffer, bytesToRead, bytesRead);
    const auto start =
        static_cast<off_t>((static_cast<uint64_t>(overlapped->OffsetHigh) << 32) | overlapped->Offset);
    if (start < 0) {
        if (bytesRead != nullptr)
            *bytesRead = 0;
        return FALSE;
    }
    // The offset moves with what each call has read, so a read the system
    // splits goes on where it stopped.
    off_t at = start;
    return Transfer(file, buffer, bytesToRead, bytesRead, [&at](int fd, char* into, size_t count) {
        const ssize_t n = ::pread(fd, into, count, at);
        if (n > 0)
            at += n;
        return n;
    });
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, DWORD* bytesWritten) {
    return Transfer(file, const_cast<void*>(buffer), bytesToWrite, bytesWritten,
                    [](int fd, char* at, size_t count) { return ::write(fd, at, count); });
}

BOOL FlushFileBuffers(HANDLE file) {
    const int fd = FileDescriptor(file);
    return fd >= 0 && ::fsync(fd) == 0 ? TRUE : FALSE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod) {
    const int fd = FileDescriptor(file);
    if (fd < 0 || moveMethod > FILE_END)
        return INVALID_SET_FILE_POINTER;
    const int64_t offset =
        distanceHigh != nullptr
            ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                   static_cast<DWORD>(distance))
            : distance;
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    const off_t position = ::lseek(fd, offset, kWhence[moveMethod]);
    if (position < 0)
        return INVALID_SET_FILE_POINTER;
    if (distanceHigh != nullptr)
        *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(position) >> 32);
    return static_cast<DWORD>(position);
}

DWORD GetFileSize(HANDLE file, DWORD* sizeHigh) {
    SFileStatus status;
    const int fd = FileDescriptor(file);
    if (fd < 0 || !GetFileStatus(fd, &status))
        return INVALID_FILE_SIZE;
    if (sizeHigh != nullptr)
        *sizeHigh = static_cast<DWORD>(status.size >> 32);
    return static_cast<DWORD>(status.size);
}

BOOL SetEndOfFile(HANDLE file) {
    const int fd = FileDescriptor(file);
    if (fd < 0)
        return FALSE;
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    return position >= 0 && ::ftruncate(fd, position) == 0 ? TRUE : FALSE;
}

BOOL GetFileTime(HANDLE file, FILETIME* creationTime, FILETIME* lastAccessTime, FILETIME* lastWriteTime) {
    SFileStatus status;
    const int fd = FileDescriptor(file);
    if (fd < 0 || !GetFileStatus(fd, &status))
        return FALSE;
    if (creationTime != nullptr)
        *creationTime = status.creationTime;
    if (lastAccessTime != nullptr)
        *lastAccessTime = status.lastAccessTime;
    if (lastWriteTime != nullptr)
        *lastWriteTime = status.lastWriteTime;
    return TRUE;
}

BOOL SetFileTime(HANDLE file, const FILETIME* /*creationTime*/, const FILETIME* lastAccessTime,
                 const FILETIME* lastWriteTime) {
    const int fd = FileDescriptor(file);
    if (fd < 0)
        return FALSE;
    const timespec omit{0, UTIME_OMIT};
    const timespec times[2] = {lastAccessTime != nullptr ? FileTimeToTimespec(*lastAccessTime) : omit,
                               lastWriteTime != nullptr ? FileTimeToTimespec(*lastWriteTime) : omit};
    return ::futimens(fd, times) == 0 ? TRUE : FALSE;
}

BOOL GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* information) {
    SFileStatus status;
    const int fd = FileDescriptor(file);
    if (fd < 0 || information == nullptr || !GetFileStatus(fd, &status))
        return FALSE;
    FillFileInformation(status, information);
    return TRUE;
}

BOOL GetFileInformationByName(LPCSTR fileName, BY_HANDLE_FILE_INFORMATION* information) {
    if (fileName == nullptr || *fileName == '\0' || information == nullptr)
        return FALSE;
    // The names tried in CreateFileA's order: as spelt, then as resolved.
    SFileStatus status;
    const std::string spelt = POSIXSpelling(fileName);
    if (!GetFileStatus(spelt, &status)) {
        const std::string native = ToNativePath(fileName);
        if (native == spelt || !GetFileStatus(native, &status))
            return FALSE;
    }
    FillFileInformation(status, information);
    return TRUE;
}

DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart) {
    if (fileName == nullptr || *fileName == '\0')
        return 0;
    const std::string full = FullPath(fileName);
    if (full.empty())
        return 0;
    const DWORD result = CopyOut(full, bufferLength, buffer);
    if (filePart != nullptr && result < bufferLength)
        *filePart = full.back() == '\\' ? nullptr : buffer + full.rfind('\\') + 1;
    return result;
}

BOOL DeleteFileA(LPCSTR fileName) {
    if (fileName == nullptr)
        return FALSE;
    return ::unlink(ToNativePath(fileName).c_str()) == 0 ? TRUE : FALSE;
}

DWORD GetFileAttributesA(LPCSTR fileName) {
    SFileStatus status;
    if (fileName == nullptr || !GetFileStatus(ToNativePath(fileName), &status))
        return INVALID_FILE_ATTRIBUTES;
    return status.attributes;
}

BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES /*security*/) {
    if (pathName == nullptr)
        return FALSE;
    return ::mkdir(ToNativePath(pathName).c_str(), 0777) == 0 ? TRUE : FALSE;
}

BOOL RemoveDirectoryA(LPCSTR pathName) {
    if (pathName == nullptr)
        return FALSE;
    return ::rmdir(ToNativePath(pathName).c_str()) == 0 ? TRUE : FALSE;
}

BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName) {
    if (existingFileName == nullptr || newFileName == nullptr)
        return FALSE;
    const std::string source = ToNativePath(existingFileName);
    if (!PathExists(source))
        return FALSE;
    // Another file that matches the new name in another case blocks the move,
    // as it would on Windows; the source itself does not.
    const std::string existing = ToNativePath(newFileName);
    if (PathExists(existing) && !SameFile(existing, source))
        return FALSE;
    const std::string target = NewNativePath(newFileName);
    if (target == source)
        return TRUE;
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return TRUE;
    // A file system without the no-replace flag: the existence test above stands in for it.
    return errno == EINVAL && ::rename(source.c_str(), target.c_str()) == 0 ? TRUE : FALSE;
}

DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
    const std::string current = CurrentFolder();
    return current.empty() ? 0 : CopyOut(current, bufferLength, buffer);
}

BOOL SetCurrentDirectoryA(LPCSTR pathName) {
    if (pathName == nullptr || *pathName == '\0')
        return FALSE;
    return ::chdir(ToNativePath(pathName).c_str()) == 0 ? TRUE : FALSE;
}
