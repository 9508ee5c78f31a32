#pragma once
// A named area of a map that scenario scripts refer to: a rectangle of half
// extents AABBHalfSize or a circle of Radius, around Center.

#include <string>

#include "base/Vectors.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

struct SScriptArea {
    enum EAreaType {
        RECTANGLE = 0,
        CIRCLE = 1,
    };

    int AreaType = CIRCLE;  // only RECTANGLE or CIRCLE
    std::string Name;
    CVec2 Center{};
    CVec2 AABBHalfSize{};
    float Radius = 0;

    // XML: AreaType by its name ("Rectangle", "Circle"; any other text leaves
    // it), Center, AABBHalfSize, Radius, then Name. Binary: chunks 1 to 5.
    // A stored type other than 0 or 1 leaves AreaType as it was. Both return 0.
    int SerializeTree(IDataTree* tree);
    int Serialize(IStructureSaver* saver);
};
