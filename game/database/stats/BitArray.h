#pragma once
// A numbered set of flags: a weapon shell's specials, a unit's action lists.
// In memory a bit count and count / 8 + 1 bytes, bit i in byte i / 8 at bit
// i % 8. In XML an element holding the number "Size" and a container
// "BitArray" whose items are the bytes.

#include <cstdint>
#include <span>
#include <vector>

class CByteBuffer;
class IDataTree;

class CBitArray {
public:
    explicit CBitArray(int size = 0);

    // `size` bits in size / 8 + 1 bytes, new bytes zero; a negative size is 0.
    void Resize(int size);
    int GetSize() const { return nSize; }
    // False for a bit outside the array.
    bool Get(int bit) const;
    // A bit at or past the size first grows the array to bit + 1; a negative
    // bit is ignored.
    void Set(int bit);
    // A bit outside the array is left alone.
    void Clear(int bit);
    // The bytes behind the bits, size / 8 + 1 of them.
    std::span<const uint8_t> GetBytes() const { return vBytes; }
    // One byte per bit (0 or 1), bit 0 first.
    void AddTo(CByteBuffer& buffer) const;

    // Reading takes the count and the bytes given. A count the bytes cannot
    // hold is cut down to the bits they hold, and a negative count is 0, so
    // that memory is never sized by a count the data does not back.
    void SerializeTree(IDataTree* tree, const char* name);

private:
    int32_t nSize = 0;
    std::vector<uint8_t> vBytes;
};
