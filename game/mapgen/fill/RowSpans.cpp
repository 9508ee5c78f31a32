/*
 * Turns a polygon into grid cells: a clamped bounding box gives the rows to visit, and the
 * crossings of a row's centre line, sorted and paired, give its column spans. Both rest on one
 * conversion from coordinate to cell, which truncates towards zero. Spans are not clamped to the
 * grid, so the caller has to do that.
 */
#include "game/mapgen/fill/RowSpans.h"

#include <algorithm>

#include "game/mapgen/geometry/PolygonMeasures.h"

namespace {

// Far past any grid, yet a cell stays an int with room to spare.
constexpr float CELL_LIMIT = 1073741824.0f;

// The x where the edge crosses the horizontal line at y; the edge's ends lie
// on both sides of it, so their heights differ.
float CrossingX(const CVec2& a, const CVec2& b, float y) {
    if (a.x == b.x)
        return a.x;
    return a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
}

int ClampedCell(float cell) {
    // Written as a negation so that a NaN, which fails every comparison, is caught here and never
    // reaches the cast.
    if (!(cell > -CELL_LIMIT))
        return static_cast<int>(-CELL_LIMIT);
    return static_cast<int>(std::min(cell, CELL_LIMIT));
}

}  // namespace

int CellIndexOf(float coordinate, float cellSize) { return ClampedCell(coordinate / cellSize); }

CVec2 GetCellCentre(int column, int row, float cellSize) {
    const float half = cellSize / 2;
    return {static_cast<float>(column) * cellSize + half, static_cast<float>(row) * cellSize + half};
}

std::vector<SCellSpan> GetRowSpans(const CPolygon& polygon, int row, float cellSize) {
    std::vector<SCellSpan> spans;
    // A single point has no edge that could cross a centre line, so it is given its own cell
    // directly.
    if (polygon.size() == 1) {
        const CVec2& point = polygon.front();
        if (CellIndexOf(point.y, cellSize) == row) {
            const int column = CellIndexOf(point.x, cellSize);
            spans.push_back({column, column});
        }
        return spans;
    }
    const float centreY = static_cast<float>(row) * cellSize + cellSize / 2;
    std::vector<int> crossings;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const CVec2& a = polygon[i];
        const CVec2& b = polygon[(i + 1) % polygon.size()];
        // Counting only one end as on the line makes a vertex shared by a rising pair of edges
        // count once, and leaves out horizontal edges.
        if ((a.y <= centreY && centreY < b.y) || (b.y <= centreY && centreY < a.y))
            crossings.push_back(CellIndexOf(CrossingX(a, b, centreY), cellSize));
    }
    if (crossings.size() % 2 != 0)
        return spans;
    std::ranges::sort(crossings);
    for (size_t i = 0; i < crossings.size(); i += 2)
        spans.push_back({crossings[i], crossings[i + 1]});
    return spans;
}

bool GetRegionCellBox(const CPolygon& region, float cellSize, int sizeX, int sizeY, SIntRect& box) {
    const SPolygonBounds bounds = GetPolygonBounds(region);
    const float half = cellSize / 2;
    // Adding half a cell selects by centres: with cells of 10, bounds 6 to 34 give 1 to 3, end
    // exclusive, so cells 1 and 2 with centres 15 and 25.
    const int x1 = CellIndexOf(bounds.minX + half, cellSize);
    const int x2 = CellIndexOf(bounds.maxX + half, cellSize);
    const int y1 = CellIndexOf(bounds.minY + half, cellSize);
    const int y2 = CellIndexOf(bounds.maxY + half, cellSize);
    box = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    if (box.x1 >= sizeX || box.y1 >= sizeY || box.x2 <= 0 || box.y2 <= 0)
        return false;
    box = {std::max(box.x1, 0), std::max(box.y1, 0), std::min(box.x2, sizeX), std::min(box.y2, sizeY)};
    return true;
}
