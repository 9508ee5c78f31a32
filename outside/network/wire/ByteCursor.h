#pragma once
// The little-endian fields of the network's own datagrams and messages. They
// come from other machines, so the cursor checks every field against what is
// left before it takes it, and a field that does not fit fails the read.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

template <class T>
concept NetWireField = std::is_unsigned_v<T> &&(sizeof(T) <= 8);

// Appends the value's bytes, low first, whatever the machine's byte order.
template <NetWireField T>
void PutLittleEndian(std::vector<uint8_t>& out, T value) {
    for (size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
}

// Takes the fields of a datagram in order. Once a field is missing every
// later take fails as well, so a reader checks only the last result.
class CByteCursor {
public:
    CByteCursor(const uint8_t* data, size_t size) : pData(data), nLeft(data ? size : 0) {}

    template <NetWireField T>
    bool Take(T& value) {
        const uint8_t* bytes = nullptr;
        if (!TakeBytes(sizeof(T), &bytes))
            return false;
        uint64_t taken = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            taken |= static_cast<uint64_t>(bytes[i]) << (8 * i);
        value = static_cast<T>(taken);
        return true;
    }
    // Points `bytes` at the next `count` bytes, which the caller copies;
    // false when fewer are left.
    bool TakeBytes(size_t count, const uint8_t** bytes) {
        if (!bComplete || count > nLeft)
            return bComplete = false;
        *bytes = pData;
        pData += count;
        nLeft -= count;
        return true;
    }
    // True when every take succeeded and nothing is left over.
    bool IsWhole() const { return bComplete && nLeft == 0; }
    bool IsComplete() const { return bComplete; }

private:
    const uint8_t* pData;
    size_t nLeft;
    bool bComplete = true;
};
