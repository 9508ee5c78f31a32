#pragma once
// The exchange routines through which the scenario records (profile,
// statistics, units, player records, tracker) store their members: one set
// for the structure saver's binary chunks (saved games) and one for the XML
// data tree ("config.cfg", "partys.xml", "ranks.xml"). Each works in both
// directions, as the saver or tree says. They are names over the standard
// value forms (kavio/serial/ValueForms.h, base/SavedStrings.h and the
// database's sequence form), so that a record's member is stored exactly as
// the rest of the program stores that kind of value.
//
// Binary, under a chunk id of the caller's choice:
//   SerializeRaw1/4/8       one data chunk of 1, 4 or 8 bytes; missing: zeros
//   SerializeString         chunk 1 the length in bytes (4 bytes), chunk 2
//                           the bytes
//   SerializeWString        chunk 1 the length in characters, chunk 2 the
//                           UTF-16LE characters, 2 bytes each
//   SerializeRawVector      chunk 1 the count, chunk 2 the 4-byte values (left
//                           out when there are none); ...Body without a chunk
//                           of its own
//   the ...VectorBody forms element n (from 1) as occurrence n of chunk 1
//   SerializeObjectRef      an object reference in its own chunk
//                           (base/SavedReference.h)
// A missing chunk that holds sub-chunks leaves the member as it was.
//
// XML, under a name of the caller's choice: integers, shorts, bools and
// doubles as attributes ("data" for an empty name), strings as element text,
// 4 raw bytes as hexadecimal text, records as elements holding their own
// values, vectors and keyed tables as containers of items. A missing element
// or container leaves the member as it was.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "base/RefCount.h"
#include "base/SavedReference.h"
#include "base/SavedStrings.h"
#include "game/database/SaverForms.h"
#include "game/database/TreeForms.h"
#include "game/mapgen/RecordForms.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"

// The chunk that holds element n of a vector body, as occurrence n.
constexpr ChunkID CHUNK_VECTOR_ELEMENT = 1;

template <class T, size_t N>
concept RawValue = sizeof(T) == N&& std::is_trivially_copyable_v<T>;

// Binary forms.

template <RawValue<1> T>
void SerializeRaw1(IStructureSaver* saver, ChunkID id, T* value) {
    saver->DataChunk(id, value, 1);
}

// Every 4-byte member: int, float, enum, flags.
template <RawValue<4> T>
void SerializeRaw4(IStructureSaver* saver, ChunkID id, T* value) {
    saver->DataChunk(id, value, 4);
}

template <RawValue<8> T>
void SerializeRaw8(IStructureSaver* saver, ChunkID id, T* value) {
    saver->DataChunk(id, value, 8);
}

inline void SerializeWString(IStructureSaver* saver, ChunkID id, std::wstring& value) {
    SerializeStringChunk(saver, id, value);
}

// Reading takes the count from the data, never from the vector, and never
// trusts it for more values than the data can hold.
template <RawValue<4> T>
void SerializeRawVectorBody(IStructureSaver* saver, std::vector<T>& values) {
    constexpr int VALUE_SIZE = 4;
    if (!saver->IsReading()) {
        WriteCountedBytes(
            saver, std::string_view(reinterpret_cast<const char*>(values.data()), values.size() * VALUE_SIZE),
            VALUE_SIZE, EMPTY_BYTES_LEFT_OUT);
        return;
    }
    const std::string bytes = ReadCountedBytes(saver, VALUE_SIZE);
    values.assign(bytes.size() / VALUE_SIZE, T{});
    if (!values.empty())
        std::memcpy(values.data(), bytes.data(), values.size() * VALUE_SIZE);
}

template <RawValue<4> T>
void SerializeRawVector(IStructureSaver* saver, ChunkID id, std::vector<T>& values) {
    if (!saver->StartChunk(id))
        return;
    SerializeRawVectorBody(saver, values);
    saver->FinishChunk();
}

// Element n of the vector as occurrence n of chunk 1, exchanged by
// `serializeElement(saver, element)`. Reading sizes the vector to the chunks
// found, every element fresh before it is filled.
template <class T, class F>
void SerializeVectorBody(IStructureSaver* saver, std::vector<T>& elements, F serializeElement) {
    if (saver->IsReading()) {
        elements.clear();
        elements.resize(static_cast<size_t>(std::max(saver->CountChunks(CHUNK_VECTOR_ELEMENT), 0)));
    }
    for (size_t i = 0; i < elements.size(); ++i) {
        saver->SetChunkCounter(static_cast<int>(i + 1));
        serializeElement(saver, elements[i]);
    }
}

inline void SerializeStringVectorBody(IStructureSaver* saver, std::vector<std::string>& strings) {
    SerializeVectorBody(saver, strings, [](IStructureSaver* elementSaver, std::string& element) {
        SerializeString(elementSaver, CHUNK_VECTOR_ELEMENT, element);
    });
}

// Records exchange their own sub-chunks through their Serialize.
template <SaverRecord T>
void SerializeRecordVectorBody(IStructureSaver* saver, std::vector<T>& records) {
    SerializeVectorBody(saver, records, [](IStructureSaver* elementSaver, T& record) {
        SerializeChunk(elementSaver, CHUNK_VECTOR_ELEMENT, record);
    });
}

// Ends an owning reference held outside a COwnerPtr.
inline void ReleaseOwnerRef(IRefCount* object) {
    if (object != nullptr)
        object->Release(REF_OWNING, REF_MASK_OWNING);
}

// Reading releases every element before the vector is sized to the stored
// references.
template <class T>
void SerializeOwnerRefVectorBody(IStructureSaver* saver, std::vector<COwnerPtr<T>>& objects) {
    if (saver->IsReading())
        objects.clear();
    SerializeVectorBody(saver, objects, [](IStructureSaver* elementSaver, COwnerPtr<T>& object) {
        SerializeObjectRef(elementSaver, CHUNK_VECTOR_ELEMENT, object);
    });
}

// XML forms.

template <class T>
requires TreeInteger<T> &&
    (sizeof(T) == 4) void SerializeTreeInt(IDataTree* tree, const char* name, T& value) {
    SerializeChunk(tree, name, value);
}

inline void SerializeTreeFloat(IDataTree* tree, const char* name, float& value) {
    SerializeChunk(tree, name, value);
}

inline void SerializeTreeDouble(IDataTree* tree, const char* name, double& value) {
    SerializeChunk(tree, name, value);
}

inline void SerializeTreeString(IDataTree* tree, const char* name, std::string& value) {
    SerializeChunk(tree, name, value);
}

inline void SerializeTreeWString(IDataTree* tree, const char* name, std::wstring& value) {
    SerializeChunk(tree, name, value);
}

// The integer 2 is "02000000".
template <RawValue<4> T>
void SerializeTreeRaw4(IDataTree* tree, const char* name, T* value) {
    SerializeTreeRaw4(tree, name, *value);
}

template <TreeRecord T>
void SerializeTreeRecordVector(IDataTree* tree, const char* name, std::vector<T>& records) {
    SerializeItems(tree, name, records,
                   [](IDataTree* itemTree, T& record) { SerializeTreeRecord(itemTree, "", record); });
}

// Reading empties the table only when its container is present; each item's
// "key" goes into a fresh key, a new key gets a default entry, then "data"
// fills the entry. Writing visits the table in its iteration order. The
// forms are called as form(tree, "key" or "data", value); the defaults are
// the standard forms of the value's type.
template <KeyedMap Table, class KeyForm, class DataForm>
void SerializeTreeKeyedTable(IDataTree* tree, const char* name, Table& table, KeyForm keyForm,
                             DataForm dataForm) {
    SerializeChunk(tree, name, table, keyForm, dataForm);
}

template <KeyedMap Table, class DataForm>
void SerializeTreeKeyedTable(IDataTree* tree, const char* name, Table& table, DataForm dataForm) {
    SerializeTreeKeyedTable(
        tree, name, table,
        [](IDataTree* itemTree, const char* itemName, auto& key) { SerializeChunk(itemTree, itemName, key); },
        dataForm);
}

template <KeyedMap Table>
void SerializeTreeKeyedTable(IDataTree* tree, const char* name, Table& table) {
    SerializeChunk(tree, name, table);
}

// The data forms a keyed table's record Part may name besides the standard ones.
inline constexpr auto TREE_RAW4_FORM = [](IDataTree* tree, const char* name, auto& value) {
    SerializeTreeRaw4(tree, name, &value);
};
inline constexpr auto TREE_RECORD_FORM = [](IDataTree* tree, const char* name, auto& record) {
    SerializeTreeRecord(tree, name, record);
};
