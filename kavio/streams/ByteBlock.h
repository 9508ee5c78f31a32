#pragma once
// A block of bytes in memory with a used size and a capacity, for the memory
// streams. Who grows it chooses the capacity; the old and the new block are
// never held at once.
//
// A small block lives on the heap and grows through realloc. A large one
// (8 MB or more) is a mapping of its own, rounded up to whole huge pages and
// advised to use them:
// it grows by moving its pages (mremap), never by copying its bytes, and its
// first touch faults once per 2 MB instead of once per 4 KB, which is what
// filling tens of megabytes of fresh memory costs most, above all on virtual
// machines. A few large blocks given back, up to 128 MB in all, keep their
// pages for the next large blocks.

#include <cstddef>
#include <cstdint>

class CByteBlock {
public:
    CByteBlock() = default;
    CByteBlock(const CByteBlock&) = delete;
    CByteBlock& operator=(const CByteBlock&) = delete;
    ~CByteBlock() { Free(); }

    uint8_t* Data() { return pBlock; }
    const uint8_t* Data() const { return pBlock; }
    size_t Size() const { return nSize; }
    size_t Capacity() const { return nCapacity; }

    // Gives the block exactly `capacity` bytes, at least the size; the bytes
    // of the old capacity that fit are kept, in use or not. Throws std::bad_alloc when the memory is not
    // there.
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
    uint8_t* pBlock = nullptr;
    size_t nCapacity = 0;
    size_t nSize = 0;
    size_t nMappedLength = 0;  // of the mapping holding a large block; 0 = on the heap
};
