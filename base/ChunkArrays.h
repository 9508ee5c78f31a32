#pragma once
// Arrays of fixed-size records in data files and saved games: a count
// chunk and a chunk of count x record-size bytes, the records stored byte for
// byte. The count comes from outside data, so it is checked against the bytes
// its chunk really holds before anything is allocated for it.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "kavio/IStructureSaver.h"

static_assert(std::endian::native == std::endian::little, "records are stored in memory order");

// Reads the count from `countChunk` (0 when missing) and that many records
// from `dataChunk` into `records`. False, with `records` untouched, when the
// count is negative or its records are not all inside the data chunk; no data
// chunk is needed for a count of 0.
template <class T>
requires std::is_trivially_copyable_v<T>
bool ReadCountedRecords(IStructureSaver* saver, ChunkID countChunk, ChunkID dataChunk,
                        std::vector<T>& records) {
    int32_t count = 0;
    saver->DataChunk(countChunk, &count, sizeof(count));
    if (count < 0)
        return false;
    std::vector<T> read;
    if (count > 0) {
        const int64_t length = int64_t{count} * static_cast<int64_t>(sizeof(T));
        if (length > saver->GetChunkLength(dataChunk))
            return false;
        read.resize(static_cast<size_t>(count));
        saver->DataChunk(dataChunk, read.data(), static_cast<int>(length));
    }
    records.swap(read);
    return true;
}

// The records' bytes as one chunk, also when there are none.
template <class T>
requires std::is_trivially_copyable_v<T>
void WriteRecordBytes(IStructureSaver* saver, ChunkID dataChunk, std::vector<T>& records) {
    saver->DataChunk(dataChunk, records.data(), static_cast<int>(records.size() * sizeof(T)));
}

// The count, then the records' bytes unless there are none.
template <class T>
requires std::is_trivially_copyable_v<T>
void WriteCountedRecords(IStructureSaver* saver, ChunkID countChunk, ChunkID dataChunk,
                         std::vector<T>& records) {
    auto count = static_cast<int32_t>(records.size());
    saver->DataChunk(countChunk, &count, sizeof(count));
    if (count > 0)
        WriteRecordBytes(saver, dataChunk, records);
}

// The count and records of ReadCountedRecords inside their own chunk `id`;
// a missing chunk leaves the records as they are.
template <class T>
bool ReadRecordsChunk(IStructureSaver* saver, ChunkID id, std::vector<T>& records) {
    if (!saver->StartChunk(id))
        return true;
    const bool sound = ReadCountedRecords(saver, CHUNK_COUNT, CHUNK_COUNTED_BYTES, records);
    saver->FinishChunk();
    return sound;
}

template <class T>
void WriteRecordsChunk(IStructureSaver* saver, ChunkID id, std::vector<T>& records) {
    if (!saver->StartChunk(id))
        return;
    WriteCountedRecords(saver, CHUNK_COUNT, CHUNK_COUNTED_BYTES, records);
    saver->FinishChunk();
}

// Lists of records stored one chunk each, as the occurrences of one chunk id
// in the current chunk, in list order.
constexpr ChunkID CHUNK_LIST_ITEM = 1;

// Reads one element per occurrence of CHUNK_LIST_ITEM, each from its default,
// by read(saver, element) -> bool inside its chunk. False, with `elements`
// untouched, as soon as one element is refused. Each occurrence takes bytes
// of the data, so the count is bounded by it.
template <class T, class Read>
bool ReadChunkList(IStructureSaver* saver, std::vector<T>& elements, Read read) {
    std::vector<T> list(static_cast<size_t>(saver->CountChunks(CHUNK_LIST_ITEM)));
    for (size_t i = 0; i < list.size(); ++i) {
        saver->SetChunkCounter(static_cast<int>(i + 1));
        if (!saver->StartChunk(CHUNK_LIST_ITEM))
            continue;
        const bool sound = read(saver, list[i]);
        saver->FinishChunk();
        if (!sound)
            return false;
    }
    elements.swap(list);
    return true;
}

// Writes each element as the next CHUNK_LIST_ITEM by write(saver, element).
template <class T, class Write>
void WriteChunkList(IStructureSaver* saver, std::vector<T>& elements, Write write) {
    for (T& element : elements) {
        if (!saver->StartChunk(CHUNK_LIST_ITEM))
            continue;
        write(saver, element);
        saver->FinishChunk();
    }
}

// Elements each in an occurrence of CHUNK_LIST_ITEM inside chunk `id`, by
// exchange(saver, element) -> bool; a missing chunk, or one with a refused
// element, leaves them as they are.
template <class T, class Exchange>
void SerializeListChunk(IStructureSaver* saver, ChunkID id, std::vector<T>& elements, Exchange exchange) {
    if (!saver->StartChunk(id))
        return;
    if (saver->IsReading())
        ReadChunkList(saver, elements, exchange);
    else
        WriteChunkList(saver, elements, exchange);
    saver->FinishChunk();
}

// The same for elements that exchange themselves by their own Serialize.
template <class T>
void SerializeListChunk(IStructureSaver* saver, ChunkID id, std::vector<T>& elements) {
    SerializeListChunk(saver, id, elements, [](IStructureSaver* each, T& element) {
        element.Serialize(each);
        return true;
    });
}
