#pragma once
// The binary forms the database's records share with the map's: a narrow
// string as a chunk of its length and its bytes, and an 8-byte value (a pair
// of ints or floats) as one data chunk.

#include <string>

#include "base/SavedStrings.h"
#include "kavio/IStructureSaver.h"

// Chunk `chunk` holding chunk 1 = the length in bytes (4 bytes) and chunk 2 =
// the bytes, written also when empty. Reading never takes more bytes than the
// chunk holds; a missing chunk leaves the string as it was.
inline void SerializeString(IStructureSaver* saver, ChunkID chunk, std::string& value) {
    SerializeStringChunk(saver, chunk, value);
}

// One data chunk of 8 bytes; a missing one reads as zeros.
inline void SerializeRaw8(IStructureSaver* saver, ChunkID chunk, void* address) {
    saver->DataChunk(chunk, address, 8);
}
