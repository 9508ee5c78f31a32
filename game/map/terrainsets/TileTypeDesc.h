#pragma once
// What the tileset and the crosset share: the tile values of a terrain type
// or of a cross tile, each with the range it covers on a scale of 0 to 100,
// and the four-point tile map entries both files list.
//
// A file gives each tile value a probability; reading turns the list into
// ranges laid end to end in list order, each as wide as its share of the
// list's total, and writing gives the widths back as probabilities. A tile
// solver picks a variant by where a number from 0 to 100 falls.

#include <vector>

#include "base/Vectors.h"

class IDataTree;

struct STileIndexDesc {
    int index = 0;  // the low byte of a tile word
    float start = 0.0f;
    float end = 0.0f;

    void SerializeTree(IDataTree* tree);
};

struct STileTypeDesc {
    std::vector<STileIndexDesc> tiles;

    // Reading computes the ranges. Probabilities that add up to no usable
    // total (0, so little that a share overflows, infinite or NaN) give every
    // tile an equal range instead, so no range comes out infinite or NaN.
    virtual void SerializeTree(IDataTree* tree);
};

struct STileMapsDesc {
    CVec2 maps0 = {0.0f, 0.0f};
    CVec2 maps1 = {0.0f, 0.0f};
    CVec2 maps2 = {0.0f, 0.0f};
    CVec2 maps3 = {0.0f, 0.0f};

    void SerializeTree(IDataTree* tree);
};
