#pragma once
// The rectangle and pair forms of screen files: an element holding the
// number attributes "x1", "y1", "x2" and "y2", or "x" and "y". Absent
// attributes, or an absent element, leave their values.

#include "base/Vectors.h"
#include "kavio/IDataTree.h"
#include "kavio/serial/ValueForms.h"

template <class T>
void SerializeRectAttributes(IDataTree* tree, const char* name, T& x1, T& y1, T& x2, T& y2) {
    if (tree->StartChunk(name) != 1)
        return;
    SerializeChunk(tree, "x1", x1);
    SerializeChunk(tree, "y1", y1);
    SerializeChunk(tree, "x2", x2);
    SerializeChunk(tree, "y2", y2);
    tree->FinishChunk();
}

inline void SerializePair(IDataTree* tree, const char* name, CVec2& pair) {
    if (tree->StartChunk(name) != 1)
        return;
    SerializeChunk(tree, "x", pair.x);
    SerializeChunk(tree, "y", pair.y);
    tree->FinishChunk();
}
