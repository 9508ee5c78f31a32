#include "kavio/serial/MemoryStream.h"

#include <cstring>

namespace {
constexpr size_t SLACK = 64;
}  // namespace

void CMemoryStream::Reserve(size_t needed) {
    if (needed <= nCapacity)
        return;
    const size_t grown = 2 * needed + SLACK;
    auto bigger = std::make_unique_for_overwrite<uint8_t[]>(grown);
    if (nCapacity > 0)
        std::memcpy(bigger.get(), pBlock.get(), nCapacity);
    pBlock = std::move(bigger);
    nCapacity = grown;
}

void CMemoryStream::Reset(size_t length) {
    pBlock = std::make_unique_for_overwrite<uint8_t[]>(length + SLACK);
    nCapacity = length + SLACK;
    nSize = length;
}

void CMemoryStream::Clear() {
    pBlock.reset();
    nCapacity = 0;
    nSize = 0;
}

void CMemoryStream::Append(const void* bytes, size_t length) {
    Reserve(nSize + length);
    if (length > 0)
        std::memcpy(pBlock.get() + nSize, bytes, length);
    nSize += length;
}
