#pragma once
// The format of the map package a host sends to clients that lack its map:
// the map and its script packed with zlib's raw deflate (no header, 15-bit
// window, level 9, memory level 8, default strategy), the text file as it
// is. The host packs the files with CMapFilePacker; a client inflates what
// it receives and checks it against the sizes the host announced.

#include <zlib.h>

#include <cstdint>
#include <span>
#include <vector>

// The largest file the transfer carries; a client refuses an announced size
// above it before it takes any room for the file.
constexpr int MAX_MAP_FILE_SIZE = 64 * 1024 * 1024;

// Readies `zip` to pack in the package's format; false when zlib cannot.
// The caller ends it with deflateEnd.
bool InitMapDeflate(z_stream* zip);

// The most bytes raw deflate makes of `realSize` bytes; -1 for a size outside
// 0 to MAX_MAP_FILE_SIZE.
int GetMaxPackedSize(int realSize);

// Inflates `packed` into `real`; false, with `real` empty, unless the bytes
// are one whole raw-deflate stream that gives exactly `realSize` bytes.
bool UnpackMapFile(std::span<const uint8_t> packed, int realSize, std::vector<uint8_t>* real);
