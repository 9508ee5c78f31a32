#pragma once
// A pair of 32-bit signed integers, the form the generator's records keep
// their picture sizes, pixel offsets and grid cells in. Binary: one data
// chunk of 8 bytes, x then y. XML: an element with the integer attributes
// "x" and "y"; a missing element leaves the pair as it was.

#include <cstdint>

#include "kavio/IDataTree.h"
#include "kavio/serial/ValueForms.h"

struct SIntPoint {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const SIntPoint&) const = default;
};

inline void SerializeTreeIntPoint(IDataTree* tree, const char* name, SIntPoint& point) {
    if (tree->StartChunk(name) != 1)
        return;
    SerializeChunk(tree, "x", point.x);
    SerializeChunk(tree, "y", point.y);
    tree->FinishChunk();
}
