#pragma once
// The map package a host sends to clients that lack its map: the map and its
// script packed with zlib's raw deflate (no header, 15-bit window, level 9),
// the text file as it is, all read from the data folder (the main storage,
// singleton 0). A client inflates what it receives with the same format and
// checks it against the sizes the host announced.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/multiplayer/staging/GameCreationRecords.h"

// The largest file the transfer carries; a client refuses an announced size
// above it before it takes any room for the file.
constexpr int MAX_MAP_FILE_SIZE = 64 * 1024 * 1024;

// The most bytes raw deflate makes of `realSize` bytes; -1 for a size outside
// 0 to MAX_MAP_FILE_SIZE.
int GetMaxPackedSize(int realSize);

// Packs the main storage's file `fileName` into `packed` and gives its size
// in `realSize`. A file that does not open or does not read whole, or that
// does not pack, leaves `packed` empty with a real size of 0, which a client
// takes for a file the host could not send; false then.
bool PackMapFile(const std::string& fileName, std::vector<uint8_t>* packed, int* realSize);

// Inflates `packed` into `real`; false, with `real` empty, unless the bytes
// are one whole raw-deflate stream that gives exactly `realSize` bytes.
bool UnpackMapFile(std::span<const uint8_t> packed, int realSize, std::vector<uint8_t>* real);

// Packs the map and, when it has one, the script, and reads the text file
// (empty when it does not open), under the file names `transfer` holds; then
// marks the package packed.
void PrepareMapTransfer(SMapTransferData* transfer);
