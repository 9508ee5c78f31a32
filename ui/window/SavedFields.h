#pragma once
// A window's fields in a saved game, one chunk each. A fixed-size chunk is
// taken only when it has exactly its field's size, so a damaged save leaves
// the field as it was rather than half-filled.

#include <cstdint>
#include <type_traits>

#include "kavio/IStructureSaver.h"

template <class T>
void SerializeField(IStructureSaver* saver, ChunkID id, T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (saver->IsReading() && saver->GetChunkLength(id) != static_cast<int>(sizeof(value)))
        return;
    saver->DataChunk(id, &value, sizeof(value));
}

// One byte; any value but 0 is true.
inline void SerializeField(IStructureSaver* saver, ChunkID id, bool& value) {
    uint8_t byte = value ? 1 : 0;
    SerializeField(saver, id, byte);
    value = byte != 0;
}
