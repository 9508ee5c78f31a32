/*
 * Reads a file's attributes, size, times and identity with a single statx call in Examine, which
 * the three status lookups reach by path, by descriptor or by name within an open folder.
 * PathExists asks lstat instead, and OpenRegularFile judges the file's kind only after opening it.
 * A failed lookup leaves the caller's status untouched.
 */
#include "platform/win32/FileStatus.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/win32/FileTime.h"
#include "platform/win32/Files.h"

namespace {

FILETIME ToFileTime(const statx_timestamp& stamp) {
    return TimespecToFileTime(timespec{static_cast<time_t>(stamp.tv_sec), static_cast<long>(stamp.tv_nsec)});
}

bool Examine(int dirFd, const char* path, int flags, SFileStatus* status) {
    struct statx info;
    if (::statx(dirFd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
        return false;
    const bool folder = S_ISDIR(info.stx_mode);
    status->attributes = folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    // Read-only means that nobody has a write bit. NORMAL may only stand alone, so a 0444 file
    // reports READONLY by itself, while a 0555 folder reports DIRECTORY and READONLY.
    if ((info.stx_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        status->attributes = (folder ? status->attributes : 0) | FILE_ATTRIBUTE_READONLY;
    status->size = folder ? 0 : info.stx_size;
    status->creationTime = (info.stx_mask & STATX_BTIME) ? ToFileTime(info.stx_btime) : FILETIME{0, 0};
    status->lastAccessTime = ToFileTime(info.stx_atime);
    status->lastWriteTime = ToFileTime(info.stx_mtime);
    status->device = makedev(info.stx_dev_major, info.stx_dev_minor);
    status->inode = info.stx_ino;
    status->links = info.stx_nlink;
    return true;
}

}  // namespace

bool PathExists(const std::string& nativePath) {
    struct stat st;
    return ::lstat(nativePath.c_str(), &st) == 0;
}

bool GetFileStatus(const std::string& nativePath, SFileStatus* status) {
    return Examine(AT_FDCWD, nativePath.c_str(), 0, status);
}

// The empty path with AT_EMPTY_PATH makes statx examine the descriptor itself.
bool GetFileStatus(int fd, SFileStatus* status) { return Examine(fd, "", AT_EMPTY_PATH, status); }

bool GetFileStatusAt(int folderFd, const char* name, SFileStatus* status) {
    return Examine(folderFd, name, 0, status);
}

int OpenRegularFile(const std::string& nativePath, int flags, bool orFolder) {
    const int fd = ::open(nativePath.c_str(), flags | O_NONBLOCK, 0666);
    if (fd < 0)
        return -1;
    // Checking the descriptor rather than the path judges the very file that was opened, even if
    // the name has been given to another since.
    struct stat st;
    // The flag that kept the open from waiting may stay: Linux ignores it on
    // a regular file and on a folder, the only kinds kept, so clearing it
    // would cost two more calls on every open for nothing.
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || (orFolder && S_ISDIR(st.st_mode)))) {
        ::close(fd);
        return -1;
    }
    return fd;
}
