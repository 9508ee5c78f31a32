#include "kavio/streams/ByteBlock.h"

#include <algorithm>
#include <cstring>
#include <new>

void CByteBlock::Reallocate(size_t capacity) {
    void* block = std::realloc(pBlock.get(), std::max<size_t>(capacity, 1));
    if (block == nullptr)
        throw std::bad_alloc();
    static_cast<void>(pBlock.release());
    pBlock.reset(static_cast<uint8_t*>(block));
    nCapacity = capacity;
}

void CByteBlock::Resize(size_t size) {
    if (size > nCapacity)
        Reallocate(nSize + std::max(nSize, size - nSize));
    if (size > nSize)
        std::memset(pBlock.get() + nSize, 0, size - nSize);
    nSize = size;
}

void CByteBlock::Free() {
    pBlock.reset();
    nCapacity = 0;
    nSize = 0;
}
