#pragma once
// What the scenario records (statistics, units, player records) share in
// their implementation: index checks for the indices that scripts and data
// pass, counters that wrap instead of overflowing, the empty answer of
// an index that holds nothing, lists kept inside a chunk of their own,
// flags kept as a byte, and lists read from the XML files of the main data
// storage.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "game/scenario/SerialForms.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/ISingleton.h"
#include "kavio/IStructureSaver.h"
#include "platform/com/ComError.h"

// True when `index` addresses an element of a list of `count`.
inline bool IsIndexIn(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

// The element, or `missing` for an index outside the list.
template <class T>
const T& ElementOr(const std::vector<T>& elements, int index, const T& missing) {
    return IsIndexIn(index, elements.size()) ? elements[static_cast<size_t>(index)] : missing;
}

// Counters are raised by scripts with any value: they wrap round as 32-bit
// two's complement rather than overflow.
inline int WrappingAdd(int value, int delta) {
    return static_cast<int>(static_cast<uint32_t>(value) + static_cast<uint32_t>(delta));
}
inline int WrappingSubtract(int value, int delta) {
    return static_cast<int>(static_cast<uint32_t>(value) - static_cast<uint32_t>(delta));
}

// The answer for a text that no record holds; lives as long as the program.
inline const std::string& EmptyRecordText() {
    static const std::string empty;
    return empty;
}

// Runs `serializeBody()` inside chunk id; a reading saver that lacks the
// chunk leaves the member as it was.
template <class F>
void SerializeBodyChunk(IStructureSaver* saver, ChunkID id, F serializeBody) {
    if (!saver->StartChunk(id))
        return;
    serializeBody();
    saver->FinishChunk();
}

// A flag as one byte; a stored byte other than 0 reads as true.
inline void SerializeFlag(IStructureSaver* saver, ChunkID id, bool& flag) {
    uint8_t byte = flag ? 1 : 0;
    SerializeRaw1(saver, id, &byte);
    flag = byte != 0;
}

// Reads the container of the root "base" of a file of the main data storage
// into `entries`; false when the file cannot be opened. A document that does
// not parse gives no entries.
template <class T>
inline bool ReadDataList(const std::string& fileName, const char* container, std::vector<T>& entries) {
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    CRefPtr<IDataStream> stream =
        storage != nullptr ? storage->OpenStream(fileName.c_str(), STREAM_ACCESS_READ) : nullptr;
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    if (!stream || sls == nullptr)
        return false;
    CRefPtr<IDataTree> tree = sls->CreateDataTreeXML(stream, DTM_READ, "base");
    entries.clear();
    if (!tree)
        return true;
    // A tree over a document that did not parse throws at its first chunk.
    try {
        SerializeTreeRecordVector(tree, container, entries);
    } catch (const _com_error&) {
        entries.clear();
    }
    return true;
}
