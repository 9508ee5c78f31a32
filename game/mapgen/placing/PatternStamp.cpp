/*
 * Clips the pattern's rectangle to the allowed area, then merges its scaled heights into the grid
 * cell by cell.
 */
#include "game/mapgen/placing/PatternStamp.h"

#include <cmath>

#include "game/mapgen/placing/ClipRect.h"

bool StampPatternHeights(const SIntRect& clip, const SVAPattern& pattern, CAltitudeGrid& altitudes,
                         bool allowPartial) {
    const SIntRect limited = LimitClipToGrid(clip, altitudes.GetSizeX(), altitudes.GetSizeY());
    SIntRect cells =
        RectFromCorner(pattern.Pos.x, pattern.Pos.y, pattern.Hights.GetSizeX(), pattern.Hights.GetSizeY());
    const EItemFit fit = FitItemRect(limited, cells, allowPartial);
    // SKIP counts as success with nothing to do; any other outcome but PROCESS is a refusal.
    if (fit != EItemFit::PROCESS)
        return fit == EItemFit::SKIP;
    for (int y = cells.y1; y < cells.y2; ++y) {
        for (int x = cells.x1; x < cells.x2; ++x) {
            // Cells are in grid coordinates: with Pos.x = 10, cell 12 reads pattern column 2, even
            // if the columns before it were clipped off.
            const float height = pattern.Hights(x - pattern.Pos.x, y - pattern.Pos.y) * pattern.Ratio;
            SAltitude& altitude = altitudes(x, y);
            // Compares magnitudes, so -3 replaces 2, while 2 against -2 leaves the old height.
            if (std::fabs(height) > std::fabs(altitude.Height))
                altitude.Height = height;
        }
    }
    return true;
}
