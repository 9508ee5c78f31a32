#pragma once
// A stream over one file on disk, opened by the folder storage with a full
// path. It is open from construction to destruction; a stream whose open
// failed answers IsOpen() false, and its creator destroys it.

#include <cstdint>
#include <string>

#include "base/RefCount.h"
#include "kavio/IDataStream.h"
#include "platform/win32/Files.h"
#include "platform/win32/Types.h"

class CFileStream : public CTRefCount<IDataStream> {
public:
    // `mode` is a set of STREAM_ACCESS bits; without read or write nothing opens.
    CFileStream(const char* fileName, int mode);
    ~CFileStream() override;

    bool IsOpen() const;
    // The open file's record; its volume and index tell it apart from every
    // other file. False when it cannot be read.
    bool GetFileInformation(BY_HANDLE_FILE_INFORMATION* information) const;

    // 0 when the stream was not opened for reading.
    int Read(void* dst, int length) override;
    // Reads at an offset from the file's start (not from the base) and leaves
    // the position where it was: the number of bytes read, 0 when the stream
    // was not opened for reading or the offset is negative.
    int ReadAt(int64_t offset, void* dst, int length);
    // 0 when the stream was not opened for writing.
    int Write(const void* src, int length) override;
    int LockBegin() override;
    int UnlockBegin() override;
    int GetPos() override;
    // A seek before the start of the file is refused and leaves the position.
    int Seek(int offset, int origin) override;
    int GetSize() override;
    // Cuts the file, or extends it with zero bytes, to base + size bytes; a
    // position beyond the new end moves to it. False, changing nothing, when
    // the stream was not opened for writing or the end would lie before the
    // file's start.
    bool SetSize(int size) override;
    // Holds at most 1 MB of the file in memory at a time.
    int CopyTo(IDataStream* dst, int length) override;
    void Flush() override;
    void GetStats(SStorageElementStats* stats) override;

private:
    int GetFilePointer() const;
    // An absolute position as GetPos answers it: counted from the base.
    int FromBase(int64_t position) const;
    // The absolute position; -1 when it cannot be had.
    int64_t GetFilePointer64() const;
    bool SetFilePointer64(int64_t position);
    int GetFileSizeClamped() const;
    void ReadStats();

    HANDLE hFile = INVALID_HANDLE_VALUE;
    int nBase = 0;
    int nMode = 0;
    std::string sName;
    SStorageElementStats oStats = {};
};
