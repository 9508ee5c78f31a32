#pragma once
// Writes structures into bytes and opens bytes as a reading saver.

#include <algorithm>
#include <cstdint>
#include <functional>

#include "kavio/serial/StructureSaver2.h"
#include "tests/support/MemoryStreams.h"

inline Bytes Save(const std::function<void(IStructureSaver*)>& write, IObjectFactory* factory = nullptr) {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    {
        CRefPtr<IStructureSaver> saver = new CStructureSaver2(stream, SSM_WRITE, nullptr, factory, nullptr);
        write(saver);
    }
    return StreamBytes(stream);
}

inline CRefPtr<IStructureSaver> Open(const Bytes& bytes, IObjectFactory* factory = nullptr,
                                     IProgressHook* hook = nullptr) {
    return new CStructureSaver2(MemoryStream(bytes), SSM_READ, hook, factory, nullptr);
}

// A chunk as the format writes it, for building damaged streams by hand.
inline Bytes Chunk(uint8_t id, const Bytes& data) {
    Bytes chunk = {id};
    const auto doubled = static_cast<uint32_t>(data.size() * 2);
    if (doubled < 256) {
        chunk.push_back(static_cast<uint8_t>(doubled));
    } else {
        for (int shift = 0; shift < 32; shift += 8)
            chunk.push_back(static_cast<uint8_t>((doubled + 1) >> shift));
    }
    chunk.insert(chunk.end(), data.begin(), data.end());
    return chunk;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The three top-level chunks of a saved stream.
inline Bytes SavedStream(const Bytes& mainData, const Bytes& objectTable = {}, const Bytes& objectData = {}) {
    return Concat({Chunk(1, mainData), Chunk(0, objectTable), Chunk(2, objectData)});
}

inline Bytes Int32(int32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

// Floats as they lie in memory, one after another.
inline Bytes FloatBytes(std::initializer_list<float> values) {
    // Sized before the copy, since GCC cannot bound the range that an insert
    // moves after it reallocates.
    Bytes bytes(values.size() * sizeof(float));
    const auto* first = reinterpret_cast<const uint8_t*>(values.begin());
    std::copy(first, first + bytes.size(), bytes.begin());
    return bytes;
}

// Chunk id holding the counted-bytes form of strings and blocks: chunk 1 the
// count, chunk 2 the bytes.
inline Bytes CountedForm(uint8_t id, int32_t count, const Bytes& bytes) {
    return Chunk(id, Concat({Chunk(1, Int32(count)), Chunk(2, bytes)}));
}

// What `exchange` writes inside chunk 1 of a saved stream.
inline Bytes SavedInChunkOne(const std::function<void(IStructureSaver*)>& exchange,
                             IObjectFactory* factory = nullptr) {
    return Save(
        [&](IStructureSaver* saver) {
            saver->StartChunk(1);
            exchange(saver);
            saver->FinishChunk();
        },
        factory);
}

// Writes a reference to `object` alone in chunk `id`.
inline void StoreInChunk(IStructureSaver* saver, ChunkID id, IRefCount* object) {
    saver->StartChunk(id);
    saver->StoreObject(object);
    saver->FinishChunk();
}

// Runs `exchange` inside chunk 1 of the saved stream; false without it.
inline bool InChunkOne(const Bytes& saved, const std::function<void(IStructureSaver*)>& exchange,
                       IObjectFactory* factory = nullptr) {
    CRefPtr<IStructureSaver> reader = Open(saved, factory);
    if (!reader->StartChunk(1))
        return false;
    exchange(reader);
    reader->FinishChunk();
    return true;
}
