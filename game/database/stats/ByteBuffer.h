#pragma once
// The byte image from which check values are computed: values appended as
// their raw little-endian bytes (an int32 or a float as its 4-byte pattern, a
// bool or a byte as 1 byte), so a check value depends on the values alone and
// comes out the same on every machine.

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "base/Crc32.h"
#include "base/Vectors.h"

static_assert(std::endian::native == std::endian::little, "check values pack little-endian bytes");

class CByteBuffer {
public:
    template <class T>
    requires std::is_arithmetic_v<T>
    void Add(T value) {
        if constexpr (std::is_same_v<T, bool>) {
            vBytes.push_back(value ? 1 : 0);
        } else {
            // Grown first and then copied into, because GCC cannot bound the
            // range that a range insert moves after it reallocates.
            const size_t offset = vBytes.size();
            vBytes.resize(offset + sizeof(T));
            std::memcpy(vBytes.data() + offset, &value, sizeof(T));
        }
    }
    void AddBytes(const uint8_t* bytes, size_t count) { vBytes.insert(vBytes.end(), bytes, bytes + count); }

    size_t Size() const { return vBytes.size(); }
    // Crc32 over the image, started from `start`.
    uint32_t Crc(uint32_t start) const {
        return vBytes.empty() ? start : Crc32(start, vBytes.data(), vBytes.size());
    }

private:
    std::vector<uint8_t> vBytes;
};

// A point as its coordinates in order.
inline void AddPoint(CByteBuffer& image, const CVec2& point) {
    image.Add(point.x);
    image.Add(point.y);
}

inline void AddPoint(CByteBuffer& image, const CVec3& point) {
    image.Add(point.x);
    image.Add(point.y);
    image.Add(point.z);
}

// How the check values of record levels and sub-records combine: Crc32
// started from `b` over the four bytes of `a`.
inline uint32_t Fold(uint32_t a, uint32_t b) {
    CByteBuffer buffer;
    buffer.Add(a);
    return buffer.Crc(b);
}
