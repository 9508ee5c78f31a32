/*
 * Keeps ten reusable byte arrays that grow on demand and never shrink, so a request that fits
 * costs no new allocation.
 */
#include "kavio/services/TempRawBuffers.h"

#include <algorithm>

namespace {
constexpr size_t INITIAL_SIZE = 32;
}

CTempRawBuffers::CTempRawBuffers() {
    for (SBuffer& buffer : vBuffers) {
        buffer.data = std::make_unique<BYTE[]>(INITIAL_SIZE);
        buffer.used = buffer.capacity = INITIAL_SIZE;
    }
}

BYTE* CTempRawBuffers::Get(unsigned size, int index) {
    if (index < 0 || index >= COUNT)
        return nullptr;
    SBuffer& buffer = vBuffers[static_cast<size_t>(index)];
    // Growing frees the old array, so earlier pointers to this buffer die. A request for 16 bytes
    // after one for 40 returns the 40-byte array unchanged.
    if (buffer.capacity < size) {
        auto grown = std::make_unique<BYTE[]>(size);
        std::copy_n(buffer.data.get(), buffer.used, grown.get());
        buffer.data = std::move(grown);
        buffer.capacity = size;
    }
    return buffer.data.get();
}
