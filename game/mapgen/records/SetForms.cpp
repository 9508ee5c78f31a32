/*
 * Keeps sets and string lists as repeated element chunks or XML items. The sets pass through a
 * temporary vector, because a set's elements cannot be changed in place, and are rebuilt from it
 * after reading. The public functions only pick the element type for the shared templates.
 */
#include "game/mapgen/records/SetForms.h"

#include "game/database/TreeForms.h"
#include "kavio/serial/ValueForms.h"

namespace {

constexpr ChunkID CHUNK_ELEMENT = 1;

// Every occurrence of chunk 1 in the current chunk, in order.
template <class T>
void SerializeElements(IStructureSaver* saver, std::vector<T>& values) {
    // When reading, the file alone decides the size; clearing first makes each element start from
    // its default instead of an old value.
    if (saver->IsReading()) {
        values.clear();
        values.resize(static_cast<size_t>(saver->CountChunks(CHUNK_ELEMENT)));
    }
    for (size_t i = 0; i < values.size(); ++i) {
        // Occurrences count from 1, so element 0 is occurrence 1 and element 2 is occurrence 3.
        saver->SetChunkCounter(static_cast<int>(i + 1));
        SerializeChunk(saver, CHUNK_ELEMENT, values[i]);
    }
}

template <class T>
void SerializeList(IStructureSaver* saver, ChunkID chunk, std::vector<T>& values) {
    if (!saver->StartChunk(chunk))
        return;
    SerializeElements(saver, values);
    saver->FinishChunk();
}

template <class T>
void SerializeSet(IStructureSaver* saver, ChunkID chunk, std::set<T>& values) {
    // Starts with the present values, so a missing chunk leaves them in the list and the set is
    // rebuilt unchanged.
    std::vector<T> list(values.begin(), values.end());
    SerializeList(saver, chunk, list);
    if (saver->IsReading())
        values = std::set<T>(list.begin(), list.end());
}

template <class T>
void SerializeTreeSet(IDataTree* tree, const char* name, std::set<T>& values) {
    std::vector<T> list(values.begin(), values.end());
    // Duplicates in the file collapse here: items 3, 1, 3 give the set {1, 3}.
    if (SerializeItems(tree, name, list) && tree->IsReading())
        values = std::set<T>(list.begin(), list.end());
}

}  // namespace

void SerializeIntSet(IStructureSaver* saver, ChunkID chunk, std::set<int32_t>& values) {
    SerializeSet(saver, chunk, values);
}

void SerializeStringSet(IStructureSaver* saver, ChunkID chunk, std::set<std::string>& values) {
    SerializeSet(saver, chunk, values);
}

// Needs no set in between, so order and duplicates survive.
void SerializeStringList(IStructureSaver* saver, ChunkID chunk, std::vector<std::string>& values) {
    SerializeList(saver, chunk, values);
}

void SerializeTreeIntSet(IDataTree* tree, const char* name, std::set<int32_t>& values) {
    SerializeTreeSet(tree, name, values);
}

void SerializeTreeStringSet(IDataTree* tree, const char* name, std::set<std::string>& values) {
    SerializeTreeSet(tree, name, values);
}
