#pragma once
// Records read from XML text of the tests' own, as the database reads them
// from a record file, and written back to text.

#include <string>

#include "game/database/stats/ObjectBaseRPGStats.h"
#include "tests/game/database/DataFolder.h"
#include "tests/support/TreeTestSupport.h"

// Reads `element` of the root "base" of the text into the record.
template <class T>
void ReadRecordText(T& record, const std::string& text, const char* element = "desc") {
    ReadTree(text, [&](IDataTree* tree) {
        ASSERT_EQ(tree->StartChunk(element), 1);
        record.SerializeTree(tree);
        tree->FinishChunk();
    });
}

// The record written as `element` of the root "base".
template <class T>
std::string WriteRecordText(T& record, const char* element) {
    return WriteTree([&](IDataTree* tree) {
        tree->StartChunk(element);
        record.SerializeTree(tree);
        tree->FinishChunk();
    });
}

// A plain object record read from the attributes and children of its element.
inline SObjectRPGStats ReadObject(const std::string& attributes, const std::string& children = "") {
    SObjectRPGStats record;
    ReadRecordText(record, RecordXML("desc", attributes, children));
    return record;
}
