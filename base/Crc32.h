#pragma once
// CRC-32 of the reflected polynomial 0xEDB88320, the checksum of records and
// maps: the same values as zlib's crc32 ("123456789" gives 0xCBF43926).

#include <cstddef>
#include <cstdint>

// Continues the running checksum `crc` (0 to start) over `count` bytes. A
// null buffer gives 0, whatever `crc` is.
uint32_t Crc32(uint32_t crc, const void* bytes, size_t count);
