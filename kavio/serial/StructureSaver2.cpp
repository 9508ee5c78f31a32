#include "kavio/serial/StructureSaver2.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "base/StringFormat.h"
#include "kavio/IDataStream.h"
#include "kavio/IProgressHook.h"

// Chunks, ids and counts are the host's bytes, which the format has little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {

enum TOP_CHUNK : ChunkID {
    TOP_OBJECT_TABLE = 0,
    TOP_MAIN_DATA = 1,
    TOP_OBJECT_DATA = 2,
};

// Inside the object data: one chunk per object holding its id and its data.
constexpr ChunkID OBJECT_CHUNK = 1;
constexpr ChunkID OBJECT_ID_CHUNK = 0;
constexpr ChunkID OBJECT_DATA_CHUNK = 1;

constexpr int SHORT_HEADER = 2;
constexpr int LONG_HEADER = 5;

// Share of the progress bar that loading the objects fills.
constexpr float OBJECTS_PROGRESS = 0.75f;

struct SObjectRecord {
    int32_t typeID;
    uint32_t objectID;
    uint8_t valid;
};
constexpr size_t OBJECT_RECORD_SIZE = 9;

// Encodes a header into `out` (room for LONG_HEADER bytes); returns its size.
// `length` is at most MAX_CHUNK_LENGTH: the writer refuses longer data before
// it is written.
int EncodeHeader(uint8_t* out, ChunkID id, int64_t length) {
    out[0] = id;
    const auto doubled = static_cast<uint32_t>(length) * 2;
    if (doubled < 256) {
        out[1] = static_cast<uint8_t>(doubled);
        return SHORT_HEADER;
    }
    const uint32_t word = doubled + 1;
    std::memcpy(out + 1, &word, sizeof(word));
    return LONG_HEADER;
}

// The data length of a header whose first length byte is `first`; `rest`
// holds the three further bytes of the long form.
int64_t DecodeLength(uint8_t first, const uint8_t* rest) {
    uint32_t word = first;
    if (first & 1)
        word |= static_cast<uint32_t>(rest[0]) << 8 | static_cast<uint32_t>(rest[1]) << 16 |
                static_cast<uint32_t>(rest[2]) << 24;
    return word >> 1;
}

bool IsLongHeader(uint8_t first) { return (first & 1) != 0; }

void WriteTopChunk(IDataStream* stream, ChunkID id, const CMemoryStream& buffer) {
    uint8_t header[LONG_HEADER];
    stream->Write(header, EncodeHeader(header, id, static_cast<int64_t>(buffer.Size())));
    stream->Write(buffer.Data(), static_cast<int>(buffer.Size()));
}

bool ReadExactly(IDataStream* stream, void* bytes, int length) {
    return stream->Read(bytes, length) == length;
}

// Where the first top-level chunk of an id lies in the stream; start -1 when
// there is none.
struct STopChunk {
    int64_t start = -1;
    int64_t length = 0;
};
constexpr size_t TOP_CHUNK_IDS = 3;
// The walk reads the stream in blocks of this size, so that a stream of
// many small chunks costs a read per block, not one per header.
constexpr int TOP_WALK_BLOCK = 64 * 1024;

// Walks the top-level headers once from the stream's start and notes the
// first chunk of each id the loader takes. A chunk longer than what is left of
// the stream ends the walk, as the end of the stream does: the chunks found
// before it stay found, those after it are missing.
std::array<STopChunk, TOP_CHUNK_IDS> FindTopChunks(IDataStream* stream) {
    std::array<STopChunk, TOP_CHUNK_IDS> found{};
    const int64_t size = stream->GetSize();
    std::vector<uint8_t> block(static_cast<size_t>(std::clamp<int64_t>(size, LONG_HEADER, TOP_WALK_BLOCK)));
    int64_t blockStart = 0;
    int64_t blockLength = 0;
    int64_t position = 0;
    size_t missing = found.size();
    while (missing > 0 && position + SHORT_HEADER <= size) {
        const int64_t blockEnd = blockStart + blockLength;
        if (position < blockStart || (position + LONG_HEADER > blockEnd && blockEnd < size)) {
            stream->Seek(static_cast<int>(position), SEEK_ORIGIN_BASE);
            blockStart = position;
            blockLength = std::max(stream->Read(block.data(), static_cast<int>(block.size())), 0);
        }
        const int64_t at = position - blockStart;
        if (at + SHORT_HEADER > blockLength)
            break;
        const uint8_t* header = block.data() + at;
        const int headerSize = IsLongHeader(header[1]) ? LONG_HEADER : SHORT_HEADER;
        if (at + headerSize > blockLength)
            break;
        const int64_t length = DecodeLength(header[1], header + SHORT_HEADER);
        const int64_t dataStart = position + headerSize;
        if (length > size - dataStart)
            break;
        if (header[0] < found.size() && found[header[0]].start < 0) {
            found[header[0]] = {dataStart, length};
            --missing;
        }
        position = dataStart + length;
    }
    return found;
}

// The chunk's data goes into the buffer; when there is no such chunk, or it
// cannot be read whole, the buffer stays empty.
bool ReadTopChunk(IDataStream* stream, const STopChunk& chunk, CMemoryStream& buffer) {
    buffer.Clear();
    if (chunk.start < 0)
        return false;
    stream->Seek(static_cast<int>(chunk.start), SEEK_ORIGIN_BASE);
    buffer.Reset(static_cast<size_t>(chunk.length));
    if (ReadExactly(stream, buffer.Data(), static_cast<int>(chunk.length)))
        return true;
    buffer.Clear();
    return false;
}

}  // namespace

CStructureSaver2::CStructureSaver2(IDataStream* dataStream, int mode, IProgressHook* hook,
                                   IObjectFactory* objectFactory, IGDB* database)
    : pStream(dataStream), pFactory(objectFactory), pGDB(database), bReading(mode == SSM_READ) {
    vLevels.push_back({});
    if (bReading && pStream)
        Load(hook);
}

CStructureSaver2::~CStructureSaver2() {
    if (nRefusedReferences == 1)
        DebugTrace(
            "Saved game: 1 place names an object more often than it can be held - it is left without it\n");
    else if (nRefusedReferences > 1)
        DebugTrace(
            "Saved game: %lld places name an object more often than it can be held - they are left without "
            "it\n",
            static_cast<long long>(nRefusedReferences));
}

void CStructureSaver2::NoteRefusedReference() {
    if (bReading)
        ++nRefusedReferences;
}

void CStructureSaver2::Release(int n, int mask) {
    if (bReading || bFlushed || ((GetRefCountWord() - static_cast<uint32_t>(n)) & ~REF_INVALID_FLAG) != 0) {
        CTRefCount::Release(n, mask);
        return;
    }
    // Objects may take and drop references to the saver while they write
    // themselves; our own reference keeps those from destroying it midway.
    bFlushed = true;
    AddRef(REF_ORDINARY, REF_MASK_ORDINARY);
    Flush();
    CTRefCount::Release(n, REF_MASK_ORDINARY);
    CTRefCount::Release(REF_ORDINARY, REF_MASK_ORDINARY);
}

// Loading

void CStructureSaver2::Load(IProgressHook* hook) {
    // The creator hands the saver out with count 0, but objects may take and
    // drop references to it while they read: hold one meanwhile, and give it
    // back without the release rule.
    AddRef(REF_ORDINARY, REF_MASK_ORDINARY);
    // One walk over the stream finds all three chunks.
    const std::array<STopChunk, TOP_CHUNK_IDS> chunks = FindTopChunks(pStream);
    ReadTopChunk(pStream, chunks[TOP_OBJECT_TABLE], oObjectTable);
    ReadTopChunk(pStream, chunks[TOP_OBJECT_DATA], oData);
    ResetRoot(static_cast<int64_t>(oData.Size()));
    LoadObjectTable();
    LoadObjectData(hook);

    SetChunkCounter(0);
    bMainData = ReadTopChunk(pStream, chunks[TOP_MAIN_DATA], oData);
    ResetRoot(static_cast<int64_t>(oData.Size()));
    if (hook)
        hook->Step();
    AddRef(-REF_ORDINARY, REF_MASK_ORDINARY);
}

void CStructureSaver2::LoadObjectTable() {
    const uint8_t* record = oObjectTable.Data();
    // A partial record at the end is damage and is left alone.
    for (size_t left = oObjectTable.Size(); left >= OBJECT_RECORD_SIZE; left -= OBJECT_RECORD_SIZE) {
        SObjectRecord entry;
        std::memcpy(&entry.typeID, record, 4);
        std::memcpy(&entry.objectID, record + 4, 4);
        entry.valid = record[8];
        record += OBJECT_RECORD_SIZE;

        IRefCount* object = pFactory ? pFactory->CreateObject(entry.typeID) : nullptr;
        mLoadedObjects[entry.objectID] = object;
        if (object == nullptr)
            continue;
        vObjects.push_back(object);
        if (entry.valid == 0) {
            // Cleared and invalid, as it was saved.
            object->AddRef(REF_OWNING, REF_MASK_ORDINARY);
            object->Release(REF_OWNING, REF_MASK_OWNING);
        }
    }
}

void CStructureSaver2::LoadObjectData(IProgressHook* hook) {
    const int count = CountChunks(OBJECT_CHUNK);
    if (count >= 1)
        DebugTrace("**************** ===> Loading %d objects <=== ****************\n", count);
    if (hook)
        hook->SetNumSteps(count + 1, OBJECTS_PROGRESS);
    for (int i = 1; i <= count; ++i) {
        SetChunkCounter(i);
        if (StartChunk(OBJECT_CHUNK)) {
            uint32_t objectID = 0;
            DataChunk(OBJECT_ID_CHUNK, &objectID, sizeof(objectID));
            const auto found = mLoadedObjects.find(objectID);
            IRefCount* object = found == mLoadedObjects.end() ? nullptr : found->second.Get();
            if (object && StartChunk(OBJECT_DATA_CHUNK)) {
                object->Serialize(this);
                FinishChunk();
            }
            FinishChunk();
        }
        if (hook)
            hook->Step();
    }
}

// Writing

void CStructureSaver2::Flush() {
    // With nowhere to write, the objects are not asked for their data either.
    if (!pStream)
        return;
    oData.SetSize(static_cast<size_t>(vLevels.front().length));
    WriteTopChunk(pStream, TOP_MAIN_DATA, oData);
    ResetRoot(0);
    WriteObjectData();
    WriteTopChunk(pStream, TOP_OBJECT_TABLE, oObjectTable);
    oData.SetSize(static_cast<size_t>(vLevels.front().length));
    WriteTopChunk(pStream, TOP_OBJECT_DATA, oData);
}

void CStructureSaver2::WriteObjectData() {
    // Objects that a Serialize stores join the end: the graph is written
    // breadth first, each object once.
    for (size_t next = 0; next < vObjects.size(); ++next) {
        // The table's header must state its length too; what does not fit is
        // left out, and references to it load as null.
        if (oObjectTable.Size() + OBJECT_RECORD_SIZE > static_cast<size_t>(MAX_CHUNK_LENGTH))
            break;
        // Held by vObjects, which may grow while the object writes itself.
        IRefCount* object = vObjects[next].Get();
        uint32_t objectID = static_cast<uint32_t>(next + 1);
        const int32_t typeID = pFactory ? pFactory->GetObjectTypeID(object) : -1;
        const uint8_t valid = object->IsValid() ? 1 : 0;
        oObjectTable.Append(&typeID, sizeof(typeID));
        oObjectTable.Append(&objectID, sizeof(objectID));
        oObjectTable.Append(&valid, sizeof(valid));

        if (!StartChunk(OBJECT_CHUNK))
            continue;
        DataChunk(OBJECT_ID_CHUNK, &objectID, sizeof(objectID));
        if (StartChunk(OBJECT_DATA_CHUNK)) {
            object->Serialize(this);
            FinishChunk();
        }
        FinishChunk();
    }
}

bool CStructureSaver2::HasRoom(int64_t bytes) {
    const SChunkLevel& level = Current();
    return level.start + level.length + bytes <= MAX_CHUNK_LENGTH;
}

int64_t CStructureSaver2::WriteChunkHeader(ChunkID id, int64_t length) {
    SChunkLevel& parent = Current();
    const int64_t at = parent.start + parent.length;
    oData.Reserve(static_cast<size_t>(at + LONG_HEADER + length));
    const int header = EncodeHeader(oData.Data() + at, id, length);
    parent.length += header + length;
    return at + header;
}

// Chunks

void CStructureSaver2::ResetRoot(int64_t length) {
    ++nDataGeneration;
    vLevels.clear();
    vLevels.push_back({});
    vLevels.front().length = length;
}

bool CStructureSaver2::ReadChunkHeader(const SChunkLevel& parent, int64_t& position, SChunk& chunk) const {
    if (position + SHORT_HEADER > parent.length)
        return false;
    const uint8_t* header = oData.Data() + parent.start + position;
    const int size = IsLongHeader(header[1]) ? LONG_HEADER : SHORT_HEADER;
    // A header or data running past the parent ends the parent's chunks.
    if (position + size > parent.length)
        return false;
    const int64_t length = DecodeLength(header[1], header + SHORT_HEADER);
    if (position + size + length > parent.length)
        return false;
    chunk = {header[0], parent.start + position + size, length};
    position += size + length;
    return true;
}

CStructureSaver2::SLevelIndex& CStructureSaver2::IndexOf(size_t depth) {
    if (vIndexes.size() <= depth)
        vIndexes.resize(depth + 1);
    if (!vIndexes[depth])
        vIndexes[depth] = std::make_unique<SLevelIndex>();
    SLevelIndex& index = *vIndexes[depth];
    const SChunkLevel& level = vLevels[depth];
    // The same chunk entered again keeps its index: its bytes are the same.
    if (index.generation == nDataGeneration && index.start == level.start && index.length == level.length)
        return index;
    index.generation = nDataGeneration;
    index.start = level.start;
    index.length = level.length;
    index.scanned = 0;
    index.complete = false;
    // The slots' lists are emptied, not freed, when they are taken again.
    index.slotIds.clear();
    return index;
}

size_t CStructureSaver2::SlotOf(SLevelIndex& index, ChunkID id) {
    const size_t slot = index.slotOfId[id];
    return slot < index.slotIds.size() && index.slotIds[slot] == id ? slot : TakeSlot(index, id);
}

size_t CStructureSaver2::TakeSlot(SLevelIndex& index, ChunkID id) {
    const size_t slot = index.slotIds.size();
    index.slotIds.push_back(id);
    if (slot == index.slots.size())
        index.slots.emplace_back();
    index.slots[slot].offsets.clear();
    index.slots[slot].next = 0;
    index.slotOfId[id] = static_cast<uint8_t>(slot);
    return slot;
}

bool CStructureSaver2::IndexNextChild(SLevelIndex& index, const SChunkLevel& level, SChunk& chunk) {
    if (index.complete)
        return false;
    const int64_t at = index.scanned;
    if (!ReadChunkHeader(level, index.scanned, chunk)) {
        index.complete = true;
        return false;
    }
    ++nHeadersScanned;
    index.slots[SlotOf(index, chunk.id)].offsets.push_back(static_cast<uint32_t>(at));
    return true;
}

bool CStructureSaver2::Scan(SChunkLevel& parent, int64_t from, ChunkID id, int occurrence, SChunk& chunk,
                            int64_t& end) {
    if (occurrence < 1)
        return false;
    if (!parent.indexed) {
        // Most levels are small and read in order: while each lookup goes on
        // from where the last one stopped, the headers are read once as they
        // come and nothing is kept. The first that would go back over them
        // indexes the level.
        if (from == parent.readEnd) {
            int64_t position = from;
            while (ReadChunkHeader(parent, position, chunk)) {
                ++nHeadersScanned;
                if (chunk.id == id && --occurrence == 0) {
                    parent.readEnd = end = position;
                    return true;
                }
            }
            parent.readEnd = position;
            return false;
        }
        parent.indexed = true;
    }
    return ScanIndex(IndexOf(vLevels.size() - 1), parent, from, id, occurrence, chunk, end);
}

bool CStructureSaver2::ScanIndex(SLevelIndex& index, const SChunkLevel& parent, int64_t from, ChunkID id,
                                 int occurrence, SChunk& chunk, int64_t& end) {
    // A level indexed just now is read again up to `from` first.
    while (index.scanned < from && IndexNextChild(index, parent, chunk)) {
    }
    const size_t slot = SlotOf(index, id);
    // The first occurrence at or past `from`: children indexed later all lie
    // past it, so it is known now even when it is not indexed yet. A walk in
    // order finds it where the last lookup of the id left off.
    SOccurrences& known = index.slots[slot];
    size_t first = from == 0 ? 0 : known.next;
    if ((first > 0 && known.offsets[first - 1] >= from) ||
        (first < known.offsets.size() && known.offsets[first] < from))
        first = static_cast<size_t>(std::lower_bound(known.offsets.begin(), known.offsets.end(), from) -
                                    known.offsets.begin());
    const size_t wanted = first + static_cast<size_t>(occurrence - 1);
    if (wanted < known.offsets.size()) {
        known.next = wanted + 1;
        end = known.offsets[wanted];
        return ReadChunkHeader(parent, end, chunk);
    }
    // Not indexed yet: the level is read on until the id's occurrences
    // reach it, which is then the child read last. Taking a slot for another
    // id may move the slots, so `known` is not used past here.
    while (IndexNextChild(index, parent, chunk)) {
        SOccurrences& occurrences = index.slots[slot];
        if (chunk.id == id && occurrences.offsets.size() > wanted) {
            occurrences.next = wanted + 1;
            end = index.scanned;
            return true;
        }
    }
    return false;
}

// Occurrence `counter` of the id, found without a rescan when the previous
// lookup in the level found occurrence counter - 1; counter 0 takes the next
// occurrence after the chunk found last, or else the first. Each scan answers
// as reading the level's headers from `from` would.
bool CStructureSaver2::FindChunk(ChunkID id, SChunk& chunk) {
    if (id == NO_CHUNK)
        return false;
    SChunkLevel& parent = Current();
    const int counter = parent.counter;
    for (;;) {
        int64_t from = 0;
        int occurrence = 1;
        bool startOver = false;
        if (parent.lastFoundId == id) {
            if (counter == static_cast<int64_t>(parent.lastFoundCounter) + 1)
                from = parent.lastFoundEnd;
            else
                startOver = true;
        } else if (counter == 0) {
            from = parent.lastFoundEnd;
        } else if (parent.lastFoundEnd == 0) {
            occurrence = counter;
        } else {
            startOver = true;
        }
        int64_t end = 0;
        if (!startOver && Scan(parent, from, id, occurrence, chunk, end)) {
            parent.lastFoundId = id;
            parent.lastFoundEnd = end;
            parent.lastFoundCounter = counter;
            return true;
        }
        if (!startOver && parent.lastFoundEnd == 0)
            return false;
        parent.lastFoundId = NO_CHUNK;
        parent.lastFoundEnd = 0;
    }
}

bool CStructureSaver2::StartChunk(ChunkID id) {
    SChunkLevel& parent = Current();
    if (!bReading) {
        if (!HasRoom(LONG_HEADER))
            return false;
        // Room for the longest header; a short one moves the data back.
        SChunkLevel level;
        level.id = id;
        level.start = parent.start + parent.length + LONG_HEADER;
        vLevels.push_back(level);
        return true;
    }
    SChunk chunk;
    if (!FindChunk(id, chunk))
        return false;
    SChunkLevel level;
    level.id = id;
    level.start = chunk.start;
    level.length = chunk.length;
    vLevels.push_back(level);
    return true;
}

void CStructureSaver2::FinishChunk() {
    // The root is never closed, whatever the caller's balance.
    if (vLevels.size() < 2)
        return;
    const SChunkLevel child = vLevels.back();
    vLevels.pop_back();
    if (bReading)
        return;
    const int64_t at = WriteChunkHeader(child.id, child.length);
    if (at != child.start)
        std::memmove(oData.Data() + at, oData.Data() + child.start, static_cast<size_t>(child.length));
}

bool CStructureSaver2::DataChunk(ChunkID id, void* bytes, int length) {
    const size_t wanted = static_cast<size_t>(std::max(length, 0));
    if (!bReading) {
        if (!HasRoom(LONG_HEADER + static_cast<int64_t>(wanted)))
            return false;
        const int64_t at = WriteChunkHeader(id, static_cast<int64_t>(wanted));
        if (bytes != nullptr)
            std::memcpy(oData.Data() + at, bytes, wanted);
        else
            std::memset(oData.Data() + at, 0, wanted);
        return true;
    }
    if (wanted == 0 || bytes == nullptr) {
        SChunk chunk;
        return FindChunk(id, chunk);
    }
    SChunk chunk;
    if (!FindChunk(id, chunk)) {
        std::memset(bytes, 0, wanted);
        return false;
    }
    // A stored chunk shorter than the field gives what it holds, the rest zero.
    const size_t stored = std::min(wanted, static_cast<size_t>(chunk.length));
    std::memcpy(bytes, oData.Data() + chunk.start, stored);
    std::memset(static_cast<uint8_t*>(bytes) + stored, 0, wanted - stored);
    return true;
}

void CStructureSaver2::DataChunkStream(IDataStream* target) {
    if (target == nullptr)
        return;
    const int position = target->GetPos();
    int size = target->GetSize();
    DataChunk(CHUNK_COUNT, &size, sizeof(size));
    size = std::max(size, 0);
    if (bReading) {
        // Only the bytes stored are written back: a damaged size cannot make
        // the stream grow beyond what was saved.
        SChunk chunk;
        if (FindChunk(CHUNK_COUNTED_BYTES, chunk))
            target->Write(oData.Data() + chunk.start,
                          static_cast<int>(std::min<int64_t>(size, chunk.length)));
    } else if (HasRoom(LONG_HEADER + int64_t{size})) {
        // Checked before the copy is made: a chunk that will be refused is
        // not worth reading the stream for.
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        target->Read(bytes.data(), size);
        DataChunk(CHUNK_COUNTED_BYTES, bytes.data(), size);
    }
    target->Seek(position, SEEK_ORIGIN_BASE);
}

int CStructureSaver2::GetChunkLength(ChunkID id) {
    if (!bReading)
        return -1;
    // The lookup's memory stays as it was, so the DataChunk that follows finds
    // the same chunk. What was read on the way stays read.
    SChunkLevel& level = Current();
    const ChunkID keptId = level.lastFoundId;
    const int64_t keptEnd = level.lastFoundEnd;
    const int keptCounter = level.lastFoundCounter;
    SChunk chunk;
    const bool found = FindChunk(id, chunk);
    level.lastFoundId = keptId;
    level.lastFoundEnd = keptEnd;
    level.lastFoundCounter = keptCounter;
    return found ? static_cast<int>(std::min<int64_t>(chunk.length, INT32_MAX)) : -1;
}

int CStructureSaver2::CountChunks(ChunkID id) {
    SChunkLevel& level = Current();
    if (bReading) {
        // A level counted before, or indexed, is counted from its index: a
        // caller that counts again and again does not read it again and
        // again.
        if (level.counted || level.indexed) {
            level.indexed = true;
            SLevelIndex& index = IndexOf(vLevels.size() - 1);
            SChunk chunk;
            while (IndexNextChild(index, level, chunk)) {
            }
            return static_cast<int>(index.slots[SlotOf(index, id)].offsets.size());
        }
        level.counted = true;
    }
    int count = 0;
    int64_t position = 0;
    SChunk chunk;
    while (ReadChunkHeader(level, position, chunk)) {
        nHeadersScanned += bReading ? 1 : 0;
        count += chunk.id == id ? 1 : 0;
    }
    return count;
}

void CStructureSaver2::SetChunkCounter(int counter) { Current().counter = counter; }

bool CStructureSaver2::IsReading() { return bReading; }

IRefCount* CStructureSaver2::LoadObject() {
    const SChunkLevel& level = Current();
    if (!bReading || level.length < 4)
        return nullptr;
    uint32_t objectID;
    std::memcpy(&objectID, oData.Data() + level.start, sizeof(objectID));
    if (objectID == 0)
        return nullptr;
    const auto found = mLoadedObjects.find(objectID);
    return found == mLoadedObjects.end() ? nullptr : found->second.Get();
}

void CStructureSaver2::StoreObject(IRefCount* object) {
    uint32_t objectID = 0;
    // An object whose reference cannot be written is not saved either.
    if (bReading || !HasRoom(sizeof(objectID)))
        return;
    if (object != nullptr) {
        const auto [entry, added] =
            mStoredObjects.try_emplace(object, static_cast<uint32_t>(mStoredObjects.size() + 1));
        if (added)
            vObjects.push_back(object);
        objectID = entry->second;
    }
    SChunkLevel& level = Current();
    const int64_t at = level.start + level.length;
    oData.Reserve(static_cast<size_t>(at + sizeof(objectID)));
    std::memcpy(oData.Data() + at, &objectID, sizeof(objectID));
    level.length += sizeof(objectID);
}

IGDB* CStructureSaver2::GetGDB() { return pGDB; }
