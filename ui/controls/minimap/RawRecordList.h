#pragma once
// Lists of fixed-size records stored byte for byte, one data chunk each: the
// occurrences of CHUNK_LIST_ITEM in a chunk of their own, in list order. The
// records come from outside data, so every stored one must be exactly one
// record long; the count is that of the chunks really there.

#include <type_traits>
#include <vector>

#include "base/ChunkArrays.h"
#include "kavio/IStructureSaver.h"

// Writes the records into chunk `id`, or reads them from it. Reading
// replaces the list; false, with the list untouched, when a stored record
// has another length. A missing chunk leaves the list as it is.
template <class T>
requires std::is_trivially_copyable_v<T>
bool SerializeRawRecordList(IStructureSaver* saver, ChunkID id, std::vector<T>& records) {
    if (!saver->StartChunk(id))
        return true;
    bool sound = true;
    if (saver->IsReading()) {
        std::vector<T> read;
        const int count = saver->CountChunks(CHUNK_LIST_ITEM);
        for (int i = 0; i < count && sound; ++i) {
            saver->SetChunkCounter(i + 1);
            sound = saver->GetChunkLength(CHUNK_LIST_ITEM) == static_cast<int>(sizeof(T));
            if (sound)
                saver->DataChunk(CHUNK_LIST_ITEM, &read.emplace_back(), static_cast<int>(sizeof(T)));
        }
        if (sound)
            records.swap(read);
    } else {
        for (T& record : records)
            saver->DataChunk(CHUNK_LIST_ITEM, &record, static_cast<int>(sizeof(T)));
    }
    saver->FinishChunk();
    return sound;
}
