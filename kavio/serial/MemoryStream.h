#pragma once
// The structure saver's growable byte buffer: a block, its capacity and the
// used size. Growth to a needed size n takes 2n + 64 bytes; a large block
// grows in place, without copying its data.

#include <cstddef>
#include <cstdint>

#include "kavio/streams/ByteBlock.h"

class CMemoryStream {
public:
    uint8_t* Data() { return oBlock.Data(); }
    const uint8_t* Data() const { return oBlock.Data(); }
    size_t Size() const { return oBlock.Size(); }

    // Makes room for `needed` bytes, keeping what the block holds.
    void Reserve(size_t needed);
    // `used` must not exceed what was reserved.
    void SetSize(size_t used) { oBlock.SetSize(used); }
    // Discards the contents and makes a block of `length` bytes, all in use;
    // the caller fills them.
    void Reset(size_t length);
    void Clear() { oBlock.Free(); }
    void Append(const void* bytes, size_t length);

private:
    CByteBlock oBlock;
};
