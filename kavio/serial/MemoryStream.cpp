/*
 * Grows a byte block on demand for bytes appended or written in directly.
 */
#include "kavio/serial/MemoryStream.h"

#include <cstring>

namespace {
constexpr size_t SLACK = 64;
}  // namespace

void CMemoryStream::Reserve(size_t needed) {
    // Needing 100 bytes takes 264, so the small appends that follow seldom reallocate.
    if (needed > oBlock.Capacity())
        oBlock.Reallocate(2 * needed + SLACK);
}

void CMemoryStream::Reset(size_t length) {
    oBlock.Free();
    oBlock.Reallocate(length + SLACK);
    oBlock.SetSize(length);
}

void CMemoryStream::Append(const void* bytes, size_t length) {
    const size_t size = oBlock.Size();
    Reserve(size + length);
    if (length > 0)
        std::memcpy(oBlock.Data() + size, bytes, length);
    oBlock.SetSize(size + length);
}
