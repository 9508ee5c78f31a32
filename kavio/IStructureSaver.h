#pragma once
// The binary chunk format in which objects save and load their state: a tree
// of small chunks addressed by one-byte ids. References between objects are
// written as 32-bit object ids; each referenced object is written once, with
// its class identifier, in an object table, and on loading it is re-created
// through the object factory before any object reads its data, so references
// resolve in any order. Saved games, the database cache and the modules'
// mesh, font, sprite and animation files all use this one format.
//
// A reading saver loads the whole stream when it is created; a writing saver
// builds everything in memory and writes the stream when its last reference
// is released.

#include <cstdint>

#include "base/RefCount.h"

class IDataStream;
class IGDB;

// Chunk ids are 0 to 254; 255 is never an id.
using ChunkID = uint8_t;

// The counted-bytes form, which DataChunkStream stores and strings and byte
// blocks use: chunk 1 the count (4 bytes, signed), chunk 2 the bytes.
constexpr ChunkID CHUNK_COUNT = 1;
constexpr ChunkID CHUNK_COUNTED_BYTES = 2;

// Modes of a saver: 1 reads, any other value writes.
enum STRUCTURE_SAVER_MODE {
    SSM_READ = 1,
    SSM_WRITE = 2,
};

class IStructureSaver : public IRefCount {
public:
    // Writing: opens a child chunk; always true. Reading: enters the chunk
    // found with the current level's counter; false (and nothing entered)
    // when there is none.
    virtual bool StartChunk(ChunkID id) = 0;
    // Closes the chunk of the last StartChunk that returned true.
    virtual void FinishChunk() = 0;
    // Stores or restores the whole size of `stream` (data chunks 1 and 2 of
    // the current level) at its current position, which it keeps.
    virtual void DataChunkStream(IDataStream* stream) = 0;
    // Writing: appends a chunk of `length` bytes; true. Reading: copies the
    // chunk into `data` and answers true, or zero-fills `length` bytes and
    // answers false when the chunk is missing.
    virtual bool DataChunk(ChunkID id, void* data, int length) = 0;
    // Reading: the stored length in bytes of the chunk that DataChunk(id)
    // would read now, leaving the lookup where it was; -1 when there is none.
    // Lets a reader check a count from the data before it allocates for it.
    // Writing: -1.
    virtual int GetChunkLength(ChunkID id) = 0;
    // The number of chunks with this id directly inside the current level.
    virtual int CountChunks(ChunkID id) = 0;
    // Lookups in the current level take occurrence `counter` (1-based) of an
    // id; 0 takes the next one in reading order. Writing ignores it.
    virtual void SetChunkCounter(int counter) = 0;
    virtual bool IsReading() = 0;
    // The object referenced by the current chunk, or null. The saver holds a
    // reference until it is destroyed; the caller takes its own.
    virtual IRefCount* LoadObject() = 0;
    // Writes a reference to `object` (null allowed) into the current chunk
    // and queues the object to be saved once.
    virtual void StoreObject(IRefCount* object) = 0;
    // The game database given at creation; no reference.
    virtual IGDB* GetGDB() = 0;
    // Added after the operations every module calls, keeping their slots.
    // Reading: whether the stream held its main data whole; false for a
    // stream cut short inside it, or one that holds none. Writing: true.
    virtual bool HasMainData() = 0;
    // Reading: counts one place of the stream left without the object it
    // names, since the object's count word could not take one more reference
    // from a file. The saver says how many places it counted once, when it
    // goes, so that a file naming one object a million times costs one line.
    // Writing: nothing.
    virtual void NoteRefusedReference() = 0;

protected:
    ~IStructureSaver() = default;
};
