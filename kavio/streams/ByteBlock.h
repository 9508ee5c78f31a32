#pragma once
// A block of bytes in memory with a used size and a capacity, for the memory
// streams. It grows through realloc, so a large block grows by moving its
// pages rather than copying its bytes, and the old and the new block are never
// held at once. Who grows it chooses the capacity.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

class CByteBlock {
public:
    uint8_t* Data() { return pBlock.get(); }
    const uint8_t* Data() const { return pBlock.get(); }
    size_t Size() const { return nSize; }
    size_t Capacity() const { return nCapacity; }

    // Gives the block exactly `capacity` bytes, at least the size; the bytes
    // in use are kept.
    void Reallocate(size_t capacity);
    // Sets the used size, at most the capacity; added bytes are left for the
    // caller to fill.
    void SetSize(size_t size) { nSize = size; }
    // Sets the used size and zeroes the bytes added. Growing past the
    // capacity makes it the old size plus the larger of the old size and the
    // growth, as a standard vector does.
    void Resize(size_t size);
    // Gives the block back.
    void Free();

private:
    struct SFreeBlock {
        void operator()(uint8_t* block) const { std::free(block); }
    };

    std::unique_ptr<uint8_t[], SFreeBlock> pBlock;
    size_t nCapacity = 0;
    size_t nSize = 0;
};
