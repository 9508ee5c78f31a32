#pragma once
// A growable byte buffer as a stream. The common factory creates it (class
// identifier 0x100B0004), as do the memory and zip storages; it saves and
// restores itself, bytes, positions, name and record, through the structure
// saver. Restored positions are kept within the restored bytes.

#include <string>

#include "base/RefCount.h"
#include "kavio/IDataStream.h"
#include "kavio/IStructureSaver.h"
#include "kavio/streams/ByteBlock.h"

constexpr int CLASS_ID_MEM_FILE_STREAM = 0x100B0004;

class CMemFileStream : public CTRefCount<IDataStream> {
public:
    CMemFileStream();

    // Reading past the end returns the negative distance to the end and moves
    // the position back to it.
    int Read(void* dst, int length) override;
    // Writing past the end fills the gap with zero bytes.
    int Write(const void* src, int length) override;
    int LockBegin() override;
    int UnlockBegin() override;
    int GetPos() override;
    // Returns the position counted from the start of the data, not from the
    // base; origin 2 counts from the full size. No bound is applied.
    int Seek(int offset, int origin) override;
    int GetSize() override;
    bool SetSize(int size) override;
    int CopyTo(IDataStream* dst, int length) override;
    void Flush() override;
    void GetStats(SStorageElementStats* stats) override;
    int Serialize(IStructureSaver* saver) override;

    // For the storage that creates the stream: its name, and its record,
    // whose name field is pointed at the stream's own name.
    void SetName(const std::string& name);
    void SetStats(const SStorageElementStats& stats);

    // Bytes reserved for the data: none until the first write, which reserves
    // at least 1 KB; never shrinks until the contents are cleared.
    int GetCapacity() const { return static_cast<int>(oBytes.Capacity()); }

    // For a creator that fills the data in place (the zip storage inflating
    // an entry): makes the data `size` bytes from the base, as SetSize does,
    // but leaves the bytes added for the caller to fill, and returns where the
    // base lies in them (null when no byte is reserved at all); null,
    // changing nothing, for a negative size, an end past what a position
    // can reach or memory that cannot be had. Growing takes exactly what is
    // needed.
    uint8_t* SetSizeForFilling(int size);

protected:
    void ClearContents() override;

private:
    // Chunks of the saved form.
    static constexpr ChunkID CHUNK_ATTACHED = 1;  // the object the stream keeps alive
    static constexpr ChunkID CHUNK_BYTES = 2;
    static constexpr ChunkID CHUNK_BASE = 3;
    static constexpr ChunkID CHUNK_POSITION = 4;
    static constexpr ChunkID CHUNK_NAME = 5;
    static constexpr ChunkID CHUNK_STATS = 6;

    void Reset();
    void Attach(IRefCount* object);
    void SerializeBytes(IStructureSaver* saver);
    void SerializeName(IStructureSaver* saver);
    void SerializeStats(IStructureSaver* saver);

    CRefPtr<IRefCount> pAttached;
    CByteBlock oBytes;
    int nBase = 0;
    int nPosition = 0;  // counted from the start of the data
    std::string sName;
    SStorageElementStats oStats = {};
};
