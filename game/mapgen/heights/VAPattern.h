#pragma once
// A square of heights made by sweeping a height profile round the square's
// centre; the generator adds it into the map's height grid at Pos, scaled
// by Ratio.
//
// Binary: chunk 1 Pos (8 bytes, x then y), chunk 2 Ratio (4 bytes), chunk 3
// the grid. XML: "Pos" with "x" and "y", the attribute "Ratio", "Hights" the
// grid's container. The grid's forms, and the checks on the sizes they
// read, are those of FloatGridForms.h.

#include "base/Array2D.h"
#include "game/mapgen/heights/VAGradient.h"
#include "game/mapgen/records/IntPoint.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

struct SVAPattern {
    SIntPoint Pos;  // altitude-grid cell of the first cell
    float Ratio = 0;
    CTArray2D<float> Hights;  // (column, row)

    SVAPattern() = default;
    SVAPattern(const SVAPattern&) = default;
    SVAPattern& operator=(const SVAPattern&) = default;
    virtual ~SVAPattern() = default;

    // Both return 0.
    virtual int SerializeTree(IDataTree* tree);
    virtual int Serialize(IStructureSaver* saver);

    // A count by count grid: each cell within the circle inscribed in the
    // grid gets weight times the gradient at the cell's distance from the
    // centre, scaled to the gradient's range; the rest stay 0. A count below
    // 1 gives an empty grid. Pos and Ratio are left as they are. Always true.
    bool CreateFromGradient(const SVAGradient& gradient, int count, float weight);

    bool operator==(const SVAPattern&) const = default;
};
