#pragma once
// Opening archive files and the entries inside them.

#include <cstdint>
#include <span>
#include <string>

struct SZipDirectory;
class IDataStream;
class CMemFileStream;

// Inflates raw deflate data into the empty stream `out`, sized once to the
// claimed `size` when deflate could make that much of the data (a larger claim
// is refused before anything is allocated). True only when the data ends
// exactly at `size` bytes whose checksum is `crc`; data that stops before its
// end block fails, and leaves the stream empty. No data at all is an empty
// entry: true for a claim of 0 bytes whose checksum is 0.
bool InflateEntry(std::span<const uint8_t> packed, uint32_t size, uint32_t crc, CMemFileStream* out);

// The entry as a stream with count 0: a window onto the archive for a stored
// entry, the inflated bytes in memory for any other method. The archive is
// opened through the directory's kept file. Null when the archive cannot be
// opened, the entry's data does not lie inside it, or its
// deflate data is corrupt (it must inflate to exactly its size and checksum).
IDataStream* OpenZipEntry(const SZipDirectory& directory, int entry);
