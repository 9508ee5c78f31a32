#pragma once
// Byte streams: every file, archive entry and memory buffer of the system is
// read and written through IDataStream, usually after a storage has opened it
// by name. Positions, offsets, lengths and sizes are signed 32-bit byte counts.
//
// Every stream has a base, 0 after creation. LockBegin makes the current
// position the base; from then on GetPos, GetSize and Seek from origin 0 count
// from it, so that the rest of the stream reads like a stream of its own.
// UnlockBegin sets the base back to 0. Failures show only in results.

#include <cstdint>

#include "base/RefCount.h"

// File information shared by streams, storages and their enumerators. In
// memory the name is a pointer; the saved form has fixed widths (see
// SStorageElementStats in MemFileStream.cpp), never this struct's layout.
struct SStorageElementStats {
    // Points into memory of the object that filled the record; valid only
    // while that object lives unchanged. Null where a storage fills it.
    const char* pszName;
    int nType;  // STORAGE_ELEMENT_TYPE
    int nSize;
    // Local DOS date (high 16 bits) and time (low 16 bits); 0 when unknown,
    // so a later stamp compares greater as an unsigned number.
    uint32_t ctime;
    uint32_t mtime;
    uint32_t atime;
};

enum STORAGE_ELEMENT_TYPE {
    SET_FOLDER = 1,
    SET_STREAM = 2,
};

// Access-mode bits of the storages' CreateStream and OpenStream.
enum STREAM_ACCESS {
    STREAM_ACCESS_READ = 1,
    STREAM_ACCESS_WRITE = 2,
    // With write: open without truncating, creating the file when missing.
    STREAM_ACCESS_KEEP = 4,
};

// Seek origins.
enum SEEK_ORIGIN {
    SEEK_ORIGIN_BASE = 0,
    SEEK_ORIGIN_CURRENT = 1,
    SEEK_ORIGIN_END = 2,
};

class IDataStream : public IRefCount {
public:
    // The number of bytes read.
    virtual int Read(void* dst, int length) = 0;
    // The number of bytes written; 0 when the stream refuses writing.
    virtual int Write(const void* src, int length) = 0;
    // Makes the current position the base; returns it.
    virtual int LockBegin() = 0;
    // Sets the base back to 0; returns the old base.
    virtual int UnlockBegin() = 0;
    // The position counted from the base.
    virtual int GetPos() = 0;
    // Origin 0 counts from the base, 1 from the current position, 2 from the
    // end; returns the new position.
    virtual int Seek(int offset, int origin) = 0;
    // The size counted from the base.
    virtual int GetSize() = 0;
    // False where the stream cannot change its size.
    virtual bool SetSize(int size) = 0;
    // Copies up to `length` bytes from the current position to `dst`;
    // returns what `dst` reported written.
    virtual int CopyTo(IDataStream* dst, int length) = 0;
    virtual void Flush() = 0;
    // The stream's record with the size replaced by GetSize(); the name points
    // into the stream.
    virtual void GetStats(SStorageElementStats* stats) = 0;

protected:
    ~IDataStream() = default;
};
