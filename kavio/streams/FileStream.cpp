/*
 * Wraps a Win32 file handle as a stream whose positions count from a movable base. The mode given
 * to the constructor decides how the file is opened, and reads and writes check it again. Offsets
 * are 64 bits wide towards the system and clamped to int for callers. LockBegin puts the base at
 * the current position; positions, sizes and seeks from the base are then relative to it until
 * UnlockBegin sets it back to 0.
 */
#include "kavio/streams/FileStream.h"

#include <algorithm>
#include <vector>

#include "kavio/streams/StreamArithmetic.h"
#include "platform/win32/FileTime.h"
#include "platform/win32/Files.h"
#include "platform/win32/KernelObject.h"

namespace {

constexpr int COPY_CHUNK = 0x100000;

struct SOpenRule {
    DWORD access;
    DWORD share;
    DWORD creation;
};

// The first row whose test matches the mode wins.
SOpenRule ChooseOpenRule(int mode) {
    // Tested before the single bits, since a mode with both would match a later row too.
    // OPEN_ALWAYS keeps what the file holds, and share 0 shuts out other opens while the handle
    // lives.
    if ((mode & (STREAM_ACCESS_READ | STREAM_ACCESS_WRITE)) == (STREAM_ACCESS_READ | STREAM_ACCESS_WRITE))
        return {GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS};
    if ((mode & (STREAM_ACCESS_WRITE | STREAM_ACCESS_KEEP)) == (STREAM_ACCESS_WRITE | STREAM_ACCESS_KEEP))
        return {GENERIC_WRITE, 0, OPEN_ALWAYS};
    if (mode & STREAM_ACCESS_READ)
        return {GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING};
    // Reached only without the keep bit, so an existing file is emptied.
    if (mode & STREAM_ACCESS_WRITE)
        return {GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS};
    // Win32 creation values start at 1, so 0 tells the constructor to open nothing.
    return {0, 0, 0};
}

}  // namespace

CFileStream::CFileStream(const char* fileName, int openMode) : nMode(openMode) {
    const SOpenRule rule = ChooseOpenRule(nMode);
    if (fileName == nullptr || rule.creation == 0)
        return;
    hFile = CreateFileA(fileName, rule.access, rule.share, nullptr, rule.creation, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
    if (IsOpen()) {
        // Must come before ReadStats, which points the stats at this string.
        sName = fileName;
        ReadStats();
    }
}

CFileStream::~CFileStream() {
    if (IsOpen())
        CloseHandle(hFile);
}

bool CFileStream::IsOpen() const { return hFile != INVALID_HANDLE_VALUE; }

bool CFileStream::GetFileInformation(BY_HANDLE_FILE_INFORMATION* information) const {
    return IsOpen() && GetFileInformationByHandle(hFile, information);
}

void CFileStream::ReadStats() {
    oStats.pszName = sName.c_str();
    oStats.nType = SET_STREAM;
    // The size is left out: GetStats reads it afresh.
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileInformationByHandle(hFile, &information)) {
        oStats.ctime = FileTimeToDosStamp(information.ftCreationTime);
        oStats.mtime = FileTimeToDosStamp(information.ftLastWriteTime);
        oStats.atime = FileTimeToDosStamp(information.ftLastAccessTime);
    }
}

int CFileStream::Read(void* dst, int length) {
    DWORD done = 0;
    if (!IsOpen() || !(nMode & STREAM_ACCESS_READ) || length <= 0 ||
        !ReadFile(hFile, dst, static_cast<DWORD>(length), &done))
        return 0;
    return static_cast<int>(done);
}

int CFileStream::ReadAt(int64_t offset, void* dst, int length) {
    DWORD done = 0;
    OVERLAPPED at{};
    // The offset goes in as two 32-bit halves: 0x100000002 gives 2 here and 1 in OffsetHigh.
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    if (!IsOpen() || !(nMode & STREAM_ACCESS_READ) || length <= 0 || offset < 0 ||
        !ReadFile(hFile, dst, static_cast<DWORD>(length), &done, &at))
        return 0;
    return static_cast<int>(done);
}

int CFileStream::Write(const void* src, int length) {
    DWORD done = 0;
    if (!IsOpen() || !(nMode & STREAM_ACCESS_WRITE) || length <= 0 ||
        !WriteFile(hFile, src, static_cast<DWORD>(length), &done))
        return 0;
    return static_cast<int>(done);
}

int64_t CFileStream::GetFilePointer64() const {
    LONG high = 0;
    const DWORD low = SetFilePointer(hFile, 0, &high, FILE_CURRENT);
    // All ones is also a legal low half, so the high half is looked at too: with high 1 the
    // position is 0x1FFFFFFFF, not a failure.
    if (low == INVALID_SET_FILE_POINTER && high == 0)
        return -1;
    return (static_cast<int64_t>(high) << 32) | low;
}

bool CFileStream::SetFilePointer64(int64_t position) {
    LONG high = static_cast<LONG>(position >> 32);
    const DWORD low = SetFilePointer(hFile, static_cast<LONG>(position & 0xFFFFFFFF), &high, FILE_BEGIN);
    return low != INVALID_SET_FILE_POINTER || high != 0;
}

int CFileStream::GetFilePointer() const { return ClampToInt(std::max<int64_t>(GetFilePointer64(), 0)); }

int CFileStream::GetFileSizeClamped() const {
    DWORD high = 0;
    const DWORD low = GetFileSize(hFile, &high);
    if (low == INVALID_FILE_SIZE && high == 0)
        return 0;
    return ClampToInt((static_cast<int64_t>(high) << 32) | low);
}

// Bases do not nest: a second lock replaces the first, and one unlock goes back to 0.
int CFileStream::LockBegin() { return nBase = GetFilePointer(); }

int CFileStream::UnlockBegin() { return std::exchange(nBase, 0); }

int CFileStream::GetPos() { return FromBase(GetFilePointer64()); }

int CFileStream::FromBase(int64_t position) const {
    // A failed position of -1 counts as 0. With base 100, position 150 gives 50 and position 40
    // gives -60.
    return ClampToInt(static_cast<int64_t>(ClampToInt(std::max<int64_t>(position, 0))) - nBase);
}

int CFileStream::Seek(int offset, int origin) {
    const DWORD method = origin == SEEK_ORIGIN_BASE  ? FILE_BEGIN
                         : origin == SEEK_ORIGIN_END ? FILE_END
                                                     : FILE_CURRENT;
    const LONG distance =
        origin == SEEK_ORIGIN_BASE ? ClampToInt(static_cast<int64_t>(nBase) + offset) : offset;
    // SetFilePointer joins both halves into one 64-bit distance, so the sign must be carried up:
    // -10 with a high half of 0 would mean 4294967286 bytes forward.
    const LONG sign = distance < 0 ? -1 : 0;
    LONG high = sign;
    const DWORD low = SetFilePointer(hFile, distance, &high, method);
    // The move answers with the new position, but for one that reads as a
    // refusal (which leaves the position where it was): that one is asked for.
    if (low == INVALID_SET_FILE_POINTER && high == sign)
        return GetPos();
    return FromBase((static_cast<int64_t>(high) << 32) | low);
}

int CFileStream::GetSize() { return ClampToInt(static_cast<int64_t>(GetFileSizeClamped()) - nBase); }

bool CFileStream::SetSize(int size) {
    const int64_t end = static_cast<int64_t>(nBase) + size;
    const int64_t position = GetFilePointer64();
    if (!(nMode & STREAM_ACCESS_WRITE) || end < 0 || position < 0 || !SetFilePointer64(end))
        return false;
    // The cut falls at the file pointer, which is why it was moved to the end first. With base 10,
    // size 20 and position 50, the file ends at 30 and the position follows; if the cut fails, the
    // position goes back to 50.
    const bool done = SetEndOfFile(hFile) != FALSE;
    SetFilePointer64(done ? std::min(position, end) : position);
    return done;
}

int CFileStream::CopyTo(IDataStream* dst, int length) {
    if (length <= 0 || dst == nullptr)
        return 0;
    const int chunk = std::min(length, COPY_CHUNK);
    std::vector<unsigned char> buffer(static_cast<size_t>(chunk));
    int total = 0;
    int remaining = length;
    while (remaining >= chunk) {
        const int got = Read(buffer.data(), chunk);
        total += dst->Write(buffer.data(), got);
        remaining -= got;
        if (got < chunk)
            return total;
    }
    if (remaining > 0) {
        const int got = Read(buffer.data(), remaining);
        total += dst->Write(buffer.data(), got);
    }
    return total;
}

void CFileStream::Flush() {
    if (IsOpen())
        FlushFileBuffers(hFile);
}

void CFileStream::GetStats(SStorageElementStats* out) {
    if (out == nullptr)
        return;
    *out = oStats;
    // Counted from the base, unlike the times, which stay as read at opening.
    out->nSize = GetSize();
}
