#pragma once
// How a record lies inside another one: as a chunk of its own in the binary
// form and as an element of its own in the XML form. The random map's records
// and the map's records nest this way; the record's own Serialize and
// SerializeTree fill the chunk or element.

#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"

template <class T>
concept TreeRecord = requires(T& record, IDataTree* tree) {
    record.SerializeTree(tree);
};

// Chunk `chunk` through the record's Serialize; a missing chunk leaves the
// record as it was.
template <SaverRecord T>
void SerializeRecord(IStructureSaver* saver, ChunkID chunk, T& record) {
    SerializeChunk(saver, chunk, record);
}

// The element `name` through the record's SerializeTree; a missing element
// leaves the record as it was, and the empty name serialises the record into
// the current element.
template <TreeRecord T>
void SerializeTreeRecord(IDataTree* tree, const char* name, T& record) {
    const int entered = tree->StartChunk(name);
    if (entered == 0)
        return;
    record.SerializeTree(tree);
    if (entered != -1)
        tree->FinishChunk();
}

// The same element form for the map's records whose SerializeTree is virtual.
template <TreeRecord T>
void SerializeTreeRecordAlt(IDataTree* tree, const char* name, T& record) {
    SerializeTreeRecord(tree, name, record);
}
