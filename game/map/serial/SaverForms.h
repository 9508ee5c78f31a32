#pragma once
// The binary forms of the map's records, through the structure saver. The
// same call writes or reads, as the saver's mode says.
//
//   scalar        a data chunk of the value's exact width, little-endian as it
//                 lies in memory; a missing chunk reads as zeros
//   string        chunk: 1 = length in bytes (4 bytes), 2 = the bytes
//   raw vector    chunk: 1 = element count (4 bytes), 2 = all elements as one
//                 block, written only when the count is above 0
//   record list   chunk: element i is the (i+1)-th chunk 1, a record's own
//                 chunks or a raw vector's 1 and 2
//   record        chunk: the record's own chunks
// A string, list or record whose chunk is missing is left as it was.
//
// Counts in a map are outside data: a raw vector whose count is negative, or
// whose elements do not fit in the block stored beside it, reads as empty,
// and nothing is allocated for it.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/ReadBudget.h"
#include "base/SavedStrings.h"
#include "base/Vectors.h"
#include "game/database/SaverForms.h"
#include "game/mapgen/RecordForms.h"
#include "kavio/IStructureSaver.h"

// Data chunks of 1, 2, 4 and 12 bytes at `address`.
void SerializeRaw1(IStructureSaver* saver, ChunkID chunk, void* address);
void SerializeRaw2(IStructureSaver* saver, ChunkID chunk, void* address);
void SerializeRaw4(IStructureSaver* saver, ChunkID chunk, void* address);
void SerializeRaw12(IStructureSaver* saver, ChunkID chunk, void* address);

// How one element of a raw vector lies in the block: WIDTH bytes, its fields
// in order, little-endian, without padding. A record with padding or packed
// fields gives its own specialisation that stores field by field.
template <class T>
struct SRawElement;

template <class T>
requires std::is_arithmetic_v<T>
struct SRawElement<T> {
    static constexpr int WIDTH = sizeof(T);
    static void Store(const T& value, uint8_t* at) { std::memcpy(at, &value, sizeof(T)); }
    static void Load(T& value, const uint8_t* at) { std::memcpy(&value, at, sizeof(T)); }
};

template <>
struct SRawElement<CVec2> {
    static constexpr int WIDTH = 8;
    static void Store(const CVec2& value, uint8_t* at) {
        SRawElement<float>::Store(value.x, at);
        SRawElement<float>::Store(value.y, at + 4);
    }
    static void Load(CVec2& value, const uint8_t* at) {
        SRawElement<float>::Load(value.x, at);
        SRawElement<float>::Load(value.y, at + 4);
    }
};

template <>
struct SRawElement<CVec3> {
    static constexpr int WIDTH = 12;
    static void Store(const CVec3& value, uint8_t* at) {
        SRawElement<CVec2>::Store(CVec2{value.x, value.y}, at);
        SRawElement<float>::Store(value.z, at + 8);
    }
    static void Load(CVec3& value, const uint8_t* at) {
        CVec2 xy{};
        SRawElement<CVec2>::Load(xy, at);
        value.x = xy.x;
        value.y = xy.y;
        SRawElement<float>::Load(value.z, at + 8);
    }
};

template <class T>
concept RawElement = requires {
    SRawElement<T>::WIDTH;
};

template <class T>
concept RawVector = requires {
    typename T::value_type;
}
&&std::same_as<T, std::vector<typename T::value_type>>&& RawElement<typename T::value_type>;

// The raw vector form inside the current chunk: chunk 1 the count, chunk 2
// the block. Reading empties the vector first.
template <RawElement T>
void SerializeRawVectorBody(IStructureSaver* saver, std::vector<T>& values) {
    using Element = SRawElement<T>;
    if (!saver->IsReading()) {
        std::string block(values.size() * Element::WIDTH, '\0');
        for (size_t i = 0; i < values.size(); ++i)
            Element::Store(values[i], reinterpret_cast<uint8_t*>(block.data()) + i * Element::WIDTH);
        WriteCountedBytes(saver, block, Element::WIDTH, EMPTY_BYTES_LEFT_OUT);
        return;
    }
    int32_t count = 0;
    saver->DataChunk(CHUNK_COUNT, &count, sizeof(count));
    values.clear();
    if (count <= 0)
        return;
    const int64_t length = int64_t{count} * Element::WIDTH;
    if (length > saver->GetChunkLength(CHUNK_COUNTED_BYTES))
        return;
    std::string block(static_cast<size_t>(length), '\0');
    saver->DataChunk(CHUNK_COUNTED_BYTES, block.data(), static_cast<int>(length));
    values.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < values.size(); ++i)
        Element::Load(values[i], reinterpret_cast<const uint8_t*>(block.data()) + i * Element::WIDTH);
}

// The raw vector form as chunk `chunk`.
template <RawElement T>
void SerializeRawVector(IStructureSaver* saver, ChunkID chunk, std::vector<T>& values) {
    if (!saver->StartChunk(chunk))
        return;
    SerializeRawVectorBody(saver, values);
    saver->FinishChunk();
}

// Chunk of a record list's elements.
constexpr ChunkID CHUNK_LIST_ELEMENT = 1;

template <class T>
concept ListElement = SaverRecord<T> || RawVector<T>;

// The record list form as chunk `chunk`; its elements are records or raw
// vectors. Reading sizes the list to the elements stored, each from its
// default, and reads each in place, once the read's budget has taken them; a
// list that holds more than `maxCount` is read as its first `maxCount`
// elements.
template <ListElement T>
void SerializeRecordVector(IStructureSaver* saver, ChunkID chunk, std::vector<T>& elements,
                           size_t maxCount = SIZE_MAX) {
    if (!saver->StartChunk(chunk))
        return;
    if (saver->IsReading()) {
        elements.clear();
        const int stored = saver->CountChunks(CHUNK_LIST_ELEMENT);
        const size_t kept = std::min(static_cast<size_t>(std::max(stored, 0)), maxCount);
        CReadBudget::Charge(kept, sizeof(T));
        elements.resize(kept);
    }
    for (size_t i = 0; i < elements.size(); ++i) {
        saver->SetChunkCounter(static_cast<int>(i + 1));
        if constexpr (SaverRecord<T>)
            SerializeRecord(saver, CHUNK_LIST_ELEMENT, elements[i]);
        else
            SerializeRawVector(saver, CHUNK_LIST_ELEMENT, elements[i]);
    }
    saver->FinishChunk();
}

// A record with both forms, reached through its virtual operations.
template <class T>
concept AltRecord = SaverRecord<T> && TreeRecord<T>;

// The record as chunk `chunk` through its Serialize.
template <AltRecord T>
void SerializeRecordAlt(IStructureSaver* saver, ChunkID chunk, T& record) {
    SerializeRecord(saver, chunk, record);
}
