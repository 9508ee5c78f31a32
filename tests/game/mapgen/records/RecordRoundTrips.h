#pragma once
// A generator record saved as chunk 1 of a structure saver's stream, or
// written as an element of an XML tree, and read back, for the record tests.

#include <string>

#include "game/mapgen/RecordForms.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

// The chunk of the stream that holds the record.
constexpr ChunkID RECORD_CHUNK = 1;

template <class Record>
Bytes SaveBinary(Record record) {
    return Save([&](IStructureSaver* saver) { SerializeRecord(saver, RECORD_CHUNK, record); });
}

// The record read over `record`, whose values stay where the bytes hold none.
template <class Record>
Record ReadBinary(const Bytes& bytes, Record record = {}) {
    SerializeRecord(Open(bytes).Get(), RECORD_CHUNK, record);
    return record;
}

template <class Record>
std::string WriteXml(Record record, const char* element) {
    return WriteTree([&](IDataTree* tree) { SerializeTreeRecord(tree, element, record); });
}

// The record read over `record`, whose values stay where the XML holds none.
template <class Record>
Record ReadXml(const std::string& xml, const char* element, Record record = {}) {
    ReadTree(xml, [&](IDataTree* tree) { SerializeTreeRecord(tree, element, record); });
    return record;
}
