#pragma once
// Which cells of a grid a region polygon covers, row by row: the bounding
// box of the region in cells, then for each row of the box the column spans
// between the crossings of the polygon's edges with the row's centre line.
// Holes are left to the distance function; the spans cover them.

#include <vector>

#include "base/IntRect.h"
#include "base/Vectors.h"
#include "game/mapgen/fill/FillArea.h"

// Columns start to end, both inclusive.
struct SCellSpan {
    int start = 0;
    int end = 0;

    bool operator==(const SCellSpan&) const = default;
};

// The cell holding a coordinate; coordinates far off any grid, or not a
// number, land far outside it instead of overflowing.
int CellIndexOf(float coordinate, float cellSize);

// The centre of the cell in world units.
CVec2 GetCellCentre(int column, int row, float cellSize);

// The spans of the row, ascending; none for an odd or zero count of
// crossings. An edge crosses the row's centre line when one end lies at or
// below it and the other strictly above.
std::vector<SCellSpan> GetRowSpans(const CPolygon& polygon, int row, float cellSize);

// The rows and columns of the region's bounding box on a grid of sizeX by
// sizeY cells, x2 and y2 exclusive and clamped to the grid; false when the
// box lies outside the grid.
bool GetRegionCellBox(const CPolygon& region, float cellSize, int sizeX, int sizeY, SIntRect& box);

// Calls visit(column, row) for each cell of the region's spans that lies in
// the grid, row after row; false, with nothing visited, when the region's
// bounding box lies outside the grid.
template <class Visit>
bool VisitRegionCells(const CPolygon& region, float cellSize, int sizeX, int sizeY, Visit visit) {
    SIntRect box;
    if (!GetRegionCellBox(region, cellSize, sizeX, sizeY, box))
        return false;
    for (int row = box.y1; row < box.y2; ++row) {
        for (const SCellSpan& span : GetRowSpans(region, row, cellSize)) {
            const int first = span.start < 0 ? 0 : span.start;
            const int last = span.end >= sizeX ? sizeX - 1 : span.end;
            for (int column = first; column <= last; ++column)
                visit(column, row);
        }
    }
    return true;
}
