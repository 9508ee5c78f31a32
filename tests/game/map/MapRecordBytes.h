#pragma once
// Pieces of the map's binary forms, for building expected and damaged chunks
// by hand, and the two forms a record goes through and back.

#include <cstdint>
#include <cstring>
#include <string>

#include "tests/support/SaverTestSupport.h"

enum class EForm { BINARY, XML };

inline Bytes Float(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return Int32(static_cast<int32_t>(bits));
}

inline Bytes Int16(uint16_t value) { return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)}; }

// A string as chunk `id`: its length, then its bytes.
inline Bytes StringForm(uint8_t id, const std::string& text) {
    return Chunk(id, Concat({Chunk(1, Int32(static_cast<int32_t>(text.size()))),
                             Chunk(2, Bytes(text.begin(), text.end()))}));
}

// A raw vector as chunk `id`: the count, then the block unless it is empty.
inline Bytes RawVectorForm(uint8_t id, int32_t count, const Bytes& block) {
    return Chunk(id, count > 0 ? Concat({Chunk(1, Int32(count)), Chunk(2, block)}) : Chunk(1, Int32(count)));
}
