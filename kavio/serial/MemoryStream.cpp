#include "kavio/serial/MemoryStream.h"

#include <cstring>

namespace {
constexpr size_t SLACK = 64;
}  // namespace

void CMemoryStream::Reserve(size_t needed) {
    if (needed <= capacity)
        return;
    const size_t grown = 2 * needed + SLACK;
    auto bigger = std::make_unique_for_overwrite<uint8_t[]>(grown);
    if (capacity > 0)
        std::memcpy(bigger.get(), block.get(), capacity);
    block = std::move(bigger);
    capacity = grown;
}

void CMemoryStream::Reset(size_t length) {
    block = std::make_unique_for_overwrite<uint8_t[]>(length + SLACK);
    capacity = length + SLACK;
    size = length;
}

void CMemoryStream::Clear() {
    block.reset();
    capacity = 0;
    size = 0;
}

void CMemoryStream::Append(const void* bytes, size_t length) {
    Reserve(size + length);
    if (length > 0)
        std::memcpy(block.get() + size, bytes, length);
    size += length;
}
