#pragma once
// The structure saver over one stream. Reading loads the stream's three
// top-level chunks at creation (object table, object data, main data),
// re-creates every saved object through the factory and lets each read its
// data; afterwards the owner reads the main data in memory. Writing builds
// the main data in memory and, when the last reference goes, writes it, then
// every object it references (breadth first, each once), then the table.
//
// Stream layout: chunk 1 main data, chunk 0 object table (9-byte records:
// class identifier, object id, valid flag), chunk 2 object data (a chunk 1
// per object holding chunk 0, the id, and chunk 1, its data). A chunk is an id
// byte, then the data length L as one byte 2L when 2L < 256, else four bytes
// 2L + 1, then the data, so no chunk holds more than MAX_CHUNK_LENGTH bytes:
// a writing saver refuses what would make a chunk longer. Object ids are our
// own numbering, from 1 in writing order; 0 is the null reference.
//
// Reading remembers, for each open level, how far its lookups have read. A
// level read in order has each header read once; the first lookup that would
// go back, or a second count, indexes the level's children, each id's
// occurrences apart, as far as lookups need them. No lookup reads a level
// again from its start, so a list walked by occurrence, whatever ids
// alternate in it, loads in linear time.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/ObjectFactory.h"
#include "base/RefCount.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/MemoryStream.h"

class IProgressHook;

class CStructureSaver2 : public CTRefCount<IStructureSaver> {
public:
    // `mode` 1 reads, any other writes. The factory re-creates saved objects
    // and tells their class identifiers; without one no object is saved by
    // class or re-created. The hook (may be null) sees the loading steps.
    // Over a null stream nothing is read, and nothing is written.
    CStructureSaver2(IDataStream* stream, int mode, IProgressHook* hook, IObjectFactory* factory, IGDB* gdb);
    ~CStructureSaver2() override;

    // The last release of a writing saver writes the stream first.
    void Release(int n, int mask) override;

    // Writing: false, and nothing pushed, when the chunk could not be
    // finished without passing MAX_CHUNK_LENGTH somewhere above it.
    bool StartChunk(ChunkID id) override;
    void FinishChunk() override;
    void DataChunkStream(IDataStream* stream) override;
    // Writing: false, and nothing written, when the chunk would pass
    // MAX_CHUNK_LENGTH somewhere above it.
    bool DataChunk(ChunkID id, void* data, int length) override;
    int GetChunkLength(ChunkID id) override;
    int CountChunks(ChunkID id) override;
    void SetChunkCounter(int counter) override;
    bool IsReading() override;
    IRefCount* LoadObject() override;
    void StoreObject(IRefCount* object) override;
    IGDB* GetGDB() override;
    bool HasMainData() override { return !bReading || bMainData; }
    void NoteRefusedReference() override;

    // The longest data a chunk header can state.
    static constexpr int64_t MAX_CHUNK_LENGTH = 0x7FFFFFFF;

    // Chunk headers read so far while reading, by lookups and counts. A level
    // open once has each of its children read at most three times, however
    // they are looked up and counted: once counted, once in order, once more
    // if it comes to be indexed.
    int64_t GetHeadersScanned() const { return nHeadersScanned; }

private:
    // One open chunk. Offsets are wide so that no sum of header fields read
    // from a stream can overflow.
    struct SChunkLevel {
        ChunkID id = NO_CHUNK;
        ChunkID lastFoundId = NO_CHUNK;  // the child found by the last lookup
        int64_t start = 0;               // of the data, in the data buffer
        int64_t length = 0;              // reading: of the data; writing: written so far
        int counter = 0;                 // occurrence the next lookups take
        int64_t lastFoundEnd = 0;        // just past that child, inside this level; 0 = none
        int lastFoundCounter = 0;
        // Reading: how far lookups have read the children in order, until one
        // goes back; from then on they look in the level's index instead.
        int64_t readEnd = 0;
        bool indexed = false;
        bool counted = false;  // CountChunks has read the level once
    };
    struct SChunk {
        ChunkID id;
        int64_t start;
        int64_t length;
    };
    static constexpr ChunkID NO_CHUNK = 255;
    // Reading: the children of an indexed level, in order as far as lookups
    // have read them, each id's apart. Every entry is a header of at least
    // two bytes inside the level, so a level holds no more entries than half
    // its length, damaged or not. Kept per depth and reused, so that indexing
    // element after element allocates nothing new.
    struct SOccurrences {
        std::vector<uint32_t> offsets;  // of the id's headers inside the level, rising
        size_t next = 0;                // after the one found last: where a walk in order looks
    };
    struct SLevelIndex {
        int generation = 0;  // of the data buffer's contents it was built over
        int64_t start = -1;  // the level it describes
        int64_t length = -1;
        int64_t scanned = 0;    // just past the last child indexed
        bool complete = false;  // no child follows `scanned`
        // An id's slot is slotOfId[id] while slotIds holds the id there, so
        // emptying slotIds frees every slot at once.
        std::array<uint8_t, 256> slotOfId{};
        std::vector<ChunkID> slotIds;
        std::vector<SOccurrences> slots;  // the first slotIds.size() are in use
    };

    void Load(IProgressHook* hook);
    void LoadObjectTable();
    void LoadObjectData(IProgressHook* hook);
    void Flush();
    void WriteObjectData();

    SChunkLevel& Current() { return vLevels.back(); }
    void ResetRoot(int64_t length);
    bool ReadChunkHeader(const SChunkLevel& parent, int64_t& position, SChunk& chunk) const;
    // The index of the open level at the depth, emptied first when it was
    // built over another level.
    SLevelIndex& IndexOf(size_t depth);
    // The slot of the id's occurrences, taken when the id has none yet.
    size_t SlotOf(SLevelIndex& index, ChunkID id);
    size_t TakeSlot(SLevelIndex& index, ChunkID id);
    // Indexes the level's next child, which ends at the index's `scanned`;
    // false when there is none.
    bool IndexNextChild(SLevelIndex& index, const SChunkLevel& level, SChunk& chunk);
    // Occurrence `occurrence` of the id in the current level, counted from
    // `from`, 0 or the end of a child read before; `end` is just past it.
    bool Scan(SChunkLevel& parent, int64_t from, ChunkID id, int occurrence, SChunk& chunk, int64_t& end);
    // Scan's answer from the level's index.
    bool ScanIndex(SLevelIndex& index, const SChunkLevel& parent, int64_t from, ChunkID id, int occurrence,
                   SChunk& chunk, int64_t& end);
    // Looks the id up in the current level with its counter.
    bool FindChunk(ChunkID id, SChunk& chunk);
    // Whether `bytes` more at the current level's end keep every chunk up to
    // the root within MAX_CHUNK_LENGTH. The root starts at 0 and no level
    // ends past the data written, so bounding that end bounds every level.
    bool HasRoom(int64_t bytes);
    // Writes a chunk header at the current level's end and returns where its
    // data goes.
    int64_t WriteChunkHeader(ChunkID id, int64_t length);

    CRefPtr<IDataStream> pStream;
    IObjectFactory* pFactory;
    IGDB* pGDB;
    CMemoryStream oObjectTable;
    CMemoryStream oData;
    std::vector<SChunkLevel> vLevels;
    // One per depth of vLevels at which a level was indexed; each apart, so
    // that no allocation grows with the depth.
    std::vector<std::unique_ptr<SLevelIndex>> vIndexes;
    // Changes whenever the data buffer takes other contents, which outdates
    // every index.
    int nDataGeneration = 1;
    int64_t nHeadersScanned = 0;
    int64_t nRefusedReferences = 0;
    bool bReading;
    bool bMainData = false;
    bool bFlushed = false;
    std::unordered_map<uint32_t, CRefPtr<IRefCount>> mLoadedObjects;
    std::unordered_map<IRefCount*, uint32_t> mStoredObjects;
    // Writing: every object stored, in id order (id = index + 1); those still
    // to be written are the ones past the flush's cursor. Each is held until
    // the saver goes, so that no address in mStoredObjects can come back as a
    // new object while the saver still knows it. Reading: every object
    // re-created, likewise held.
    std::vector<CRefPtr<IRefCount>> vObjects;
};
