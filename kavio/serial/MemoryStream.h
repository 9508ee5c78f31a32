#pragma once
// The structure saver's growable byte buffer: a block, its capacity and the
// used size. Growth to a needed size n takes 2n + 64 bytes, so a saver that
// writes a large structure copies its data only a few times.

#include <cstddef>
#include <cstdint>
#include <memory>

class CMemoryStream {
public:
    uint8_t* Data() { return pBlock.get(); }
    const uint8_t* Data() const { return pBlock.get(); }
    size_t Size() const { return nSize; }

    // Makes room for `needed` bytes, keeping what the block holds.
    void Reserve(size_t needed);
    // `used` must not exceed what was reserved.
    void SetSize(size_t used) { nSize = used; }
    // Discards the contents and makes a block of `length` bytes, all in use;
    // the caller fills them.
    void Reset(size_t length);
    void Clear();
    void Append(const void* bytes, size_t length);

private:
    std::unique_ptr<uint8_t[]> pBlock;
    size_t nCapacity = 0;
    size_t nSize = 0;
};
