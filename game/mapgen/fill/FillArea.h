#pragma once
// The area a fill operation gives its ground: a region polygon of world
// points minus the hole polygons inside it.

#include <vector>

#include "base/Vectors.h"

using CPolygon = std::vector<CVec2>;

struct SFillArea {
    const CPolygon& region;
    const std::vector<CPolygon>& holes;
};
