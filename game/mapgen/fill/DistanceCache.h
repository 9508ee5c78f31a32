#pragma once
// The depths of one area's tile centres, kept while the area is filled, so
// that its tiles and heights measure each centre once. Every cell of the
// rows and columns the fill visits has a slot of its own: a look-up is an
// index, and the memory is bounded by the region's box on the grid, freed
// with the cache.

#include <vector>

#include "base/IntRect.h"
#include "game/mapgen/fill/FillArea.h"

class CDistanceCache {
public:
    // Holds no cell: every depth is measured each time it is asked for.
    CDistanceCache() = default;
    // The cells VisitRegionCells may visit for the region on a grid of sizeX
    // by sizeY cells, none measured yet.
    CDistanceCache(const CPolygon& region, float cellSize, int sizeX, int sizeY);

    // The cell's depth as kept, or as measure() gives it and then kept; a
    // cell outside the box is measured and not kept.
    template <class Measure>
    float Get(int column, int row, Measure measure) {
        float* slot = Find(column, row);
        if (slot == nullptr)
            return measure();
        if (!IsMeasured(*slot))
            *slot = measure();
        return *slot;
    }

private:
    float* Find(int column, int row);
    static bool IsMeasured(float slot);

    SIntRect oCells;
    std::vector<float> vDepths;
};
