#pragma once
// The counted-bytes and string forms of saved structures, written and read
// through the structure saver's interface alone, so that every module writes
// them the same way (Kavio's value forms use them too). The counted-bytes
// form, inside the current chunk: chunk 1 the count (4 bytes, signed, of
// items of `unitSize` bytes), chunk 2 the bytes. A string is chunk `id`
// holding that form: the length in bytes for narrow text, in UTF-16
// characters for wide text, whose bytes are UTF-16LE; no terminator.

#include <string>
#include <string_view>

#include "kavio/IStructureSaver.h"

// Whether an empty block still writes its bytes chunk, empty.
enum EMPTY_BYTES_CHUNK {
    EMPTY_BYTES_WRITTEN,
    EMPTY_BYTES_LEFT_OUT,
};

// The counted-bytes form in the current chunk: the count, of items of
// `unitSize` bytes (bytes.size() / unitSize), then the bytes.
void WriteCountedBytes(IStructureSaver* saver, std::string_view bytes, int unitSize = 1,
                       EMPTY_BYTES_CHUNK empty = EMPTY_BYTES_WRITTEN);
// The bytes of the counted-bytes form, never trusting the count for more than
// the chunk holds: count x unitSize bytes (zeros past the stored ones) when
// the bytes chunk holds at least `count` bytes, otherwise only what it holds.
// A damaged count thus allocates at most unitSize times the loaded data.
std::string ReadCountedBytes(IStructureSaver* saver, int unitSize = 1);

// Writes or reads the string as chunk `id`, as the saver's mode says.
// Reading leaves the string as it was when chunk `id` is missing.
void SerializeStringChunk(IStructureSaver* saver, ChunkID id, std::string& value);
void SerializeStringChunk(IStructureSaver* saver, ChunkID id, std::wstring& value);
