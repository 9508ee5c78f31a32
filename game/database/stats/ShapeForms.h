#pragma once
// The value forms of stats records beside points and vectors: a range of two
// floats and a rectangle given by its centre and half size. Each is a record
// whose SerializeTree exchanges its keys inside the current element, so a
// list of them is a container whose items hold the keys directly; under a
// name, SerializeElement puts it in an element of its own.
//
// The small integer kinds (16-bit and 8-bit fields) need no form of their
// own: the standard integer form reads an int and keeps its low 16 or 8 bits.

#include "base/Vectors.h"
#include "kavio/IDataTree.h"

// "Min" and "Max".
struct SRange {
    float Min = 0.0f;
    float Max = 0.0f;

    void SerializeTree(IDataTree* tree);
};

// The points "Center" and "HalfSize", each with "x" and "y".
struct SRect {
    CVec2 Center = {0.0f, 0.0f};
    CVec2 HalfSize = {0.0f, 0.0f};

    void SerializeTree(IDataTree* tree);
};

// Each of the four numbers turned into a map coordinate, as points are.
void ToMapRect(SRect& rect);

// The record inside the element `name`; under the empty name inside the
// current element. An absent element leaves the record as it was.
template <class T>
void SerializeElement(IDataTree* tree, const char* name, T& record) {
    if (name == nullptr || *name == '\0') {
        record.SerializeTree(tree);
        return;
    }
    if (tree->StartChunk(name) != 1)
        return;
    record.SerializeTree(tree);
    tree->FinishChunk();
}
