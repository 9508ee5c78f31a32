#pragma once
// Splits saved bytes into the chunks that lie side by side in them, for
// tests that check which chunks a record writes and in what order.

#include <cstdint>
#include <vector>

#include "tests/support/SaverTestSupport.h"

struct SWalkedChunk {
    uint8_t id = 0;
    Bytes data;
};

// Stops at the first chunk that runs past the end.
inline std::vector<SWalkedChunk> WalkChunks(const Bytes& bytes) {
    std::vector<SWalkedChunk> chunks;
    size_t at = 0;
    while (at + 2 <= bytes.size()) {
        const uint8_t id = bytes[at++];
        size_t length = 0;
        if ((bytes[at] & 1) == 0) {
            length = bytes[at++] / 2;
        } else {
            if (at + 4 > bytes.size())
                break;
            uint32_t doubled = 0;
            for (int i = 0; i < 4; ++i)
                doubled |= uint32_t{bytes[at + i]} << (8 * i);
            at += 4;
            length = doubled / 2;
        }
        if (length > bytes.size() - at)
            break;
        chunks.push_back({id, Bytes(bytes.begin() + static_cast<long>(at),
                                    bytes.begin() + static_cast<long>(at + length))});
        at += length;
    }
    return chunks;
}

// The contents of the first chunk `id` among `chunks`; empty without one.
inline Bytes ChunkData(const std::vector<SWalkedChunk>& chunks, uint8_t id) {
    for (const SWalkedChunk& chunk : chunks)
        if (chunk.id == id)
            return chunk.data;
    return {};
}

// What `write` saves as the record chunk 1 of the stream, split into chunks.
template <class Write>
std::vector<SWalkedChunk> SavedRecordChunks(Write write) {
    const Bytes saved = Save(write);
    return WalkChunks(ChunkData(WalkChunks(ChunkData(WalkChunks(saved), 1)), 1));
}
