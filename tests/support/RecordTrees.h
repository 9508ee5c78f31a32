#pragma once
// Records exchanged through their SerializeTree with XML text of the tests'
// own, as a reader finds them under an element of the root "base".

#include <gtest/gtest.h>

#include <string>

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
