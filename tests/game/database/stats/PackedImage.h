#pragma once
// Check values travel between players' machines, so the tests compare them
// with images packed by hand, little-endian, and run through zlib's crc32.

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

struct SPackedImage {
    std::vector<uint8_t> bytes;

    // The raw bytes of the value, floats by their bit patterns.
    template <class T>
    SPackedImage& Add(T value) {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
        return *this;
    }
    uint32_t Crc(uint32_t start) const {
        return static_cast<uint32_t>(crc32(start, bytes.data(), static_cast<uInt>(bytes.size())));
    }
};

// zlib's crc32 started from `b` over the four bytes of `a`.
inline uint32_t FoldedBy(uint32_t a, uint32_t b) { return SPackedImage().Add(a).Crc(b); }
