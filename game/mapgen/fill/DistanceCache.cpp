#include "game/mapgen/fill/DistanceCache.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "game/mapgen/fill/RowSpans.h"
#include "game/mapgen/geometry/PolygonMeasures.h"

namespace {

// A quiet NaN no measure gives in practice; were one to give it, that cell
// would only be measured again, to the same value.
constexpr uint32_t NOT_MEASURED = 0x7FC0DEADu;

}  // namespace

CDistanceCache::CDistanceCache(const CPolygon& region, float cellSize, int sizeX, int sizeY) {
    SIntRect box;
    if (!GetRegionCellBox(region, cellSize, sizeX, sizeY, box))
        return;
    // The row spans reach from the cell of the leftmost point to that of the
    // rightmost, which may lie a cell past the box's columns.
    const SPolygonBounds bounds = GetPolygonBounds(region);
    const SIntRect cells = {std::max(CellIndexOf(bounds.minX, cellSize), 0), box.y1,
                            std::min(CellIndexOf(bounds.maxX, cellSize) + 1, sizeX), box.y2};
    if (cells.x1 >= cells.x2)
        return;
    oCells = cells;
    const auto columns = static_cast<size_t>(cells.x2 - cells.x1);
    const auto rows = static_cast<size_t>(cells.y2 - cells.y1);
    vDepths.assign(columns * rows, std::bit_cast<float>(NOT_MEASURED));
}

float* CDistanceCache::Find(int column, int row) {
    if (column < oCells.x1 || column >= oCells.x2 || row < oCells.y1 || row >= oCells.y2)
        return nullptr;
    const auto columns = static_cast<size_t>(oCells.x2 - oCells.x1);
    return &vDepths[static_cast<size_t>(row - oCells.y1) * columns + static_cast<size_t>(column - oCells.x1)];
}

bool CDistanceCache::IsMeasured(float slot) { return std::bit_cast<uint32_t>(slot) != NOT_MEASURED; }
