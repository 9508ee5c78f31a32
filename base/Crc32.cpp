#include "base/Crc32.h"

#include <zlib.h>

uint32_t Crc32(uint32_t crc, const void* bytes, size_t count) {
    if (bytes == nullptr)
        return 0;
    return static_cast<uint32_t>(crc32_z(crc, static_cast<const Bytef*>(bytes), count));
}
