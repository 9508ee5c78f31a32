#pragma once
// The standard forms in which every persistent class writes its fields, one
// binary form through the structure saver and one XML form through the data
// tree, so that what one deliverable writes another reads. The same call
// writes or reads, as the serialiser's mode says.
//
// Binary, each value in a chunk of the caller's choice:
//   number (1, 2, 4 or 8 bytes)  the raw little-endian value as a data chunk;
//                                a missing chunk reads as zeros
//   narrow string                chunk 1 = length in bytes (4 bytes),
//                                chunk 2 = the bytes, no terminator
//   wide string                  chunk 1 = length in UTF-16 characters,
//                                chunk 2 = the UTF-16LE characters
//   nested record                whatever the record's Serialize writes
//   map keyed by narrow strings  for each entry, in the map's iteration order,
//   or by numbers                the key as the next chunk 1 and the value as
//                                the next chunk 2 (1, 2, 1, 2...)
// A string, record or map whose chunk is missing is left as it was.
//
// XML, each value under a name of the caller's choice:
//   integer kinds, bool          an integer attribute (empty name: "data")
//   float and double             a floating-point attribute (empty name: "data")
//   narrow or wide string        a child element whose text is the string; an
//                                empty name puts the text in the current element
//   map                          a container with one item per entry, in the
//                                map's iteration order, holding the key and
//                                the value under the names "key" and "data"
//   4 raw bytes                  a child element whose text is the bytes in
//                                memory order, two hexadecimal digits each; an
//                                empty name puts them in the current element
// A missing attribute, element or container leaves the value as it was.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/SavedStrings.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

template <class T>
concept SaverNumber = (std::is_arithmetic_v<T> || std::is_enum_v<T>)&&(sizeof(T) == 1 || sizeof(T) == 2 ||
                                                                       sizeof(T) == 4 || sizeof(T) == 8);

template <class T>
concept TreeInteger = std::is_integral_v<T> || std::is_enum_v<T>;

template <class T>
concept SaverRecord = requires(T& record, IStructureSaver* saver) {
    record.Serialize(saver);
};

template <class T>
concept KeyedMap = requires {
    typename T::key_type;
    typename T::mapped_type;
};

// Binary forms.

// Chunks of the map form, inside the map's own chunk.
constexpr ChunkID CHUNK_MAP_KEY = 1;
constexpr ChunkID CHUNK_MAP_VALUE = 2;

template <SaverNumber T>
void SerializeChunk(IStructureSaver* saver, ChunkID id, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        // A stored byte other than 0 or 1 is no bool.
        uint8_t byte = value ? 1 : 0;
        saver->DataChunk(id, &byte, sizeof(byte));
        value = byte != 0;
    } else {
        saver->DataChunk(id, &value, sizeof(T));
    }
}

// The string forms of the base library (SavedStrings.h), under this family's name.
inline void SerializeChunk(IStructureSaver* saver, ChunkID id, std::string& value) {
    SerializeStringChunk(saver, id, value);
}
inline void SerializeChunk(IStructureSaver* saver, ChunkID id, std::wstring& value) {
    SerializeStringChunk(saver, id, value);
}

template <SaverRecord T>
void SerializeChunk(IStructureSaver* saver, ChunkID id, T& record) {
    if (!saver->StartChunk(id))
        return;
    record.Serialize(saver);
    saver->FinishChunk();
}

// Reading empties the map, then reads every key before any value: key i and
// value i are occurrence i of chunks 1 and 2.
template <KeyedMap Map>
void SerializeChunk(IStructureSaver* saver, ChunkID id, Map& map) {
    using Key = typename Map::key_type;
    if (!saver->StartChunk(id))
        return;
    if (saver->IsReading()) {
        map.clear();
        std::vector<Key> keys(static_cast<size_t>(saver->CountChunks(CHUNK_MAP_KEY)));
        for (size_t i = 0; i < keys.size(); ++i) {
            saver->SetChunkCounter(static_cast<int>(i + 1));
            SerializeChunk(saver, CHUNK_MAP_KEY, keys[i]);
        }
        for (size_t i = 0; i < keys.size(); ++i) {
            saver->SetChunkCounter(static_cast<int>(i + 1));
            SerializeChunk(saver, CHUNK_MAP_VALUE, map[keys[i]]);
        }
    } else {
        for (auto& [key, value] : map) {
            Key name = key;
            SerializeChunk(saver, CHUNK_MAP_KEY, name);
            SerializeChunk(saver, CHUNK_MAP_VALUE, value);
        }
    }
    saver->FinishChunk();
}

// XML forms.

inline const char* ValueName(const char* name) { return name && *name ? name : "data"; }

template <TreeInteger T>
void SerializeChunk(IDataTree* tree, const char* name, T& value) {
    int number = static_cast<int>(value);
    if (tree->DataChunkInt(ValueName(name), &number) && tree->IsReading())
        value = static_cast<T>(number);
}

template <std::floating_point T>
void SerializeChunk(IDataTree* tree, const char* name, T& value) {
    double number = value;
    if (tree->DataChunkDouble(ValueName(name), &number) && tree->IsReading())
        value = static_cast<T>(number);
}

void SerializeChunk(IDataTree* tree, const char* name, std::string& value);
void SerializeChunk(IDataTree* tree, const char* name, std::wstring& value);

// The value's bytes as they lie in memory (little-endian for numbers), so
// that a code, colour or identifier reads back bit for bit.
template <class T>
requires std::is_trivially_copyable_v<T>
void SerializeTreeRaw(IDataTree* tree, const char* name, T& value) {
    const int entered = tree->StartChunk(name);
    if (entered == 0)
        return;
    tree->DataChunkRaw(&value, static_cast<int>(sizeof(value)));
    if (entered == 1)
        tree->FinishChunk();
}

template <class T>
requires(sizeof(T) == 4) void SerializeTreeRaw4(IDataTree* tree, const char* name, T& value) {
    SerializeTreeRaw(tree, name, value);
}

// The map form with the key and the value each in a form of the caller's
// choice, called as form(tree, "key" or "data", value). Reading empties the
// map when the container exists, reads each item's key into a fresh key,
// creates its entry when the key is new and reads the value into it.
template <KeyedMap Map, class KeyForm, class ValueForm>
void SerializeChunk(IDataTree* tree, const char* name, Map& map, KeyForm keyForm, ValueForm valueForm) {
    using Key = typename Map::key_type;
    if (!tree->StartContainerChunk(name))
        return;
    if (tree->IsReading()) {
        map.clear();
        const int count = tree->CountContainerElements(name);
        for (int i = 0; i < count; ++i) {
            if (!tree->StartContainerElement(i))
                continue;
            Key key{};
            keyForm(tree, "key", key);
            valueForm(tree, "data", map[key]);
        }
    } else {
        int i = 0;
        for (auto& [key, value] : map) {
            if (!tree->StartContainerElement(i++))
                continue;
            Key stored = key;
            keyForm(tree, "key", stored);
            valueForm(tree, "data", value);
        }
    }
    tree->FinishContainerChunk();
}

// The map form with keys and values in their standard forms.
template <KeyedMap Map>
void SerializeChunk(IDataTree* tree, const char* name, Map& map) {
    const auto standardForm = [](IDataTree* itemTree, const char* itemName, auto& value) {
        SerializeChunk(itemTree, itemName, value);
    };
    SerializeChunk(tree, name, map, standardForm, standardForm);
}
