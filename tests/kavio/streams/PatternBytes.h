#pragma once
// The byte pattern the stream and block tests fill with and check: it repeats
// at no power of two, so a byte written or read at the wrong place shows.

#include <cstddef>
#include <cstdint>
#include <vector>

// The pattern's byte at `index`.
inline uint8_t PatternByte(size_t index) { return static_cast<uint8_t>(index * 7 + index / 251); }

// The pattern's first `size` bytes.
inline std::vector<unsigned char> PatternBytes(size_t size) {
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = PatternByte(i);
    return bytes;
}
