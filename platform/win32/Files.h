#pragma once
// Files and folders over POSIX. Every name goes through ToNativePath (Paths.h),
// so '\' separators and any letter case work; names handed back (full paths,
// the current folder) are spelt the Windows way, with '\'.
// Kept: the calls' arguments, results and failures as the callers test them;
// a folder opens only with FILE_FLAG_BACKUP_SEMANTICS, and then only to be
// examined; a handle with no access to an existing file only examines it;
// nothing else but a regular file opens (not a FIFO, not a device), and no
// open waits on what it finds; MoveFileA does not replace an existing target.
// Dropped: sharing modes are accepted but not enforced (POSIX has no
// mandatory locks), security descriptors other than inheritance, overlapped
// I/O, templates and flags other than FILE_ATTRIBUTE_NORMAL and
// FILE_FLAG_BACKUP_SEMANTICS, GetLastError,
// moves between file systems, and creation times that the file system does not
// keep (they read as 0; SetFileTime cannot change them).

#include "platform/win32/Types.h"

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;

constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;

constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

constexpr DWORD FILE_FLAG_BACKUP_SEMANTICS = 0x02000000;

constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;

struct BY_HANDLE_FILE_INFORMATION {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD dwVolumeSerialNumber;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD nNumberOfLinks;
    DWORD nFileIndexHigh;
    DWORD nFileIndexLow;
};

// INVALID_HANDLE_VALUE on failure and for anything but a regular file or,
// with FILE_FLAG_BACKUP_SEMANTICS, a folder, which opens for
// GetFileInformationByHandle. The handle is inherited by child processes only
// when the security attributes say so. Close it with CloseHandle
// (KernelObject.h).
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);

// Where a read with an OVERLAPPED record starts: Offset and OffsetHigh; the
// other fields are not used.
struct OVERLAPPED {
    uintptr_t Internal;
    uintptr_t InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
};

// The handle must have been opened with the matching access.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, DWORD* bytesRead);
// Reads at the record's offset, in one call to the system where it can, and
// leaves the file pointer where it was. Always synchronous: the read is done
// when the call returns.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, DWORD* bytesRead, OVERLAPPED* overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, DWORD* bytesWritten);
BOOL FlushFileBuffers(HANDLE file);

// The low half of the new position (the high half through distanceHigh when it
// is given); INVALID_SET_FILE_POINTER when the move would go before the start,
// which leaves the position unchanged.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod);
// The low half of the size, the high half through sizeHigh when it is given;
// INVALID_FILE_SIZE on failure.
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
// Cuts or extends the file at the current position.
BOOL SetEndOfFile(HANDLE file);

// Null pointers are skipped.
BOOL GetFileTime(HANDLE file, FILETIME* creationTime, FILETIME* lastAccessTime, FILETIME* lastWriteTime);
BOOL SetFileTime(HANDLE file, const FILETIME* creationTime, const FILETIME* lastAccessTime,
                 const FILETIME* lastWriteTime);
BOOL GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* information);
// The record GetFileInformationByHandle would give for the file that
// CreateFileA would open under the name, read without opening it (one look
// at the disk where the name is spelt as on it): a holder of an open file
// compares the volume and index to learn whether the name still leads to it.
// FALSE when nothing is found under the name.
BOOL GetFileInformationByName(LPCSTR fileName, BY_HANDLE_FILE_INFORMATION* information);

// The absolute form of the name, '.' and '..' folded away: its length without
// the terminating zero, or the size the buffer needs (with it) when it is too
// small; 0 on failure. filePart, when given, points at the last component
// inside the buffer (null when the name ends in a separator).
DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart);

BOOL DeleteFileA(LPCSTR fileName);
// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_NORMAL for a file
// (with FILE_ATTRIBUTE_READONLY when it cannot be written);
// INVALID_FILE_ATTRIBUTES when nothing of that name exists.
DWORD GetFileAttributesA(LPCSTR fileName);
// FALSE when the folder already exists.
BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES security);
// FALSE unless the folder is empty.
BOOL RemoveDirectoryA(LPCSTR pathName);
// FALSE when the new name exists already.
BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName);

// The length without the terminating zero, or the size needed (with it) when
// the buffer is too small; 0 on failure.
DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR pathName);
