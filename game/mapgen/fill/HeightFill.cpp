#include <algorithm>
#include <vector>

#include "base/KavioBinding.h"
#include "base/TileConstants.h"
#include "game/map/heights/HeightGrid.h"
#include "game/mapgen/fill/AreaFill.h"
#include "game/mapgen/fill/RandomFraction.h"
#include "game/mapgen/fill/RowSpans.h"
#include "game/mapgen/heights/VAPattern.h"
#include "game/mapgen/placing/ClipRect.h"
#include "kavio/ISingleton.h"

namespace {

constexpr float PATTERN_WEIGHT = 1.0f;
constexpr float PATTERN_STRENGTH = 1.0f;

// One pattern of size 2n for each n of the range. Sizes past the altitude
// grid's are left out, so that data cannot ask for huge grids; a range that
// is empty or starts below 1 gives none.
std::vector<SVAPattern> MakePatterns(const SVAGradient& gradient, const SIntPoint& sizes,
                                     const CAltitudeGrid& altitudes) {
    std::vector<SVAPattern> patterns;
    const int largest = std::min(sizes.y, std::max(altitudes.GetSizeX(), altitudes.GetSizeY()) / 2);
    if (sizes.x < 1)
        return patterns;
    for (int n = sizes.x; n <= largest; ++n) {
        SVAPattern& pattern = patterns.emplace_back();
        pattern.CreateFromGradient(gradient, 2 * n, PATTERN_WEIGHT);
        pattern.Ratio = PATTERN_STRENGTH;
    }
    return patterns;
}

// Adds the pattern (sign +1) or takes it away (sign -1) where it lies inside
// the grid.
void AddPatternHeights(const SVAPattern& pattern, float sign, CAltitudeGrid& altitudes) {
    SIntRect cells =
        RectFromCorner(pattern.Pos.x, pattern.Pos.y, pattern.Hights.GetSizeX(), pattern.Hights.GetSizeY());
    if (ClipRect({0, 0, altitudes.GetSizeX(), altitudes.GetSizeY()}, cells) < 0)
        return;
    for (int y = cells.y1; y < cells.y2; ++y)
        for (int x = cells.x1; x < cells.x2; ++x)
            altitudes(x, y).Height +=
                sign * pattern.Hights(x - pattern.Pos.x, y - pattern.Pos.y) * pattern.Ratio;
}

}  // namespace

bool FillHeights(CMapInfo& map, const CPolygon& region, const std::vector<CPolygon>& holes,
                 const SVAGradient& gradient, const SIntPoint& patternSizes, float positiveRatio,
                 CDistanceCache* cache) {
    CAltitudeGrid& altitudes = map.Terrain.Altitudes;
    const int rows = map.Terrain.tiles.GetSizeY();
    std::vector<SVAPattern> patterns = MakePatterns(gradient, patternSizes, altitudes);
    auto* random = FindSingleton<IRandomGen>(SINGLETON_RANDOM_GEN);
    const SFillArea area{region, holes};
    return VisitRegionCells(
        region, fMapCellSize, map.Terrain.tiles.GetSizeX(), rows, [&](int column, int row) {
            if (patterns.empty() || random == nullptr)
                return;
            const float depth = GetCellDistance(area, column, row, fMapCellSize, cache);
            if (depth < 0)
                return;
            SVAPattern& pattern = patterns[random->Get() % patterns.size()];
            const int half = pattern.Hights.GetSizeX() / 2;
            if (static_cast<float>(half) >= depth / fMapCellSize)
                return;
            // Altitude rows count from the far edge of the map.
            pattern.Pos = {column - half + 1, rows - pattern.Hights.GetSizeY() / 2 - row};
            AddPatternHeights(pattern, DrawFractionUpToOne(*random) < positiveRatio ? 1.0f : -1.0f,
                              altitudes);
        });
}
