#include <algorithm>
#include <vector>

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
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

// The patterns of sizes 2n for each n of the range, each made the first
// time it fits: an area uses the few that fit its depth, and a pattern is
// (2n)² floats. Sizes past the altitude grid's, or past MAX_HEIGHT_PATTERN_HALF,
// are left out; a range that is empty or starts below 1 gives none.
class CHeightPatterns {
public:
    CHeightPatterns(const SVAGradient& gradient, const SIntPoint& sizes, const CAltitudeGrid& altitudes)
        : oGradient(gradient), nSmallest(sizes.x) {
        const int gridHalf = std::max(altitudes.GetSizeX(), altitudes.GetSizeY()) / 2;
        const int largest = std::min({sizes.y, gridHalf, MAX_HEIGHT_PATTERN_HALF});
        if (sizes.x < 1 || largest < sizes.x)
            return;
        if (sizes.y > MAX_HEIGHT_PATTERN_HALF && gridHalf > MAX_HEIGHT_PATTERN_HALF)
            DebugTrace("FillHeights. Pattern sizes past %d left out of %d to %d.\n",
                       2 * MAX_HEIGHT_PATTERN_HALF, 2 * sizes.x, 2 * sizes.y);
        vPatterns.resize(static_cast<size_t>(largest - sizes.x + 1));
    }

    size_t Count() const { return vPatterns.size(); }
    // Half the size of pattern `index`.
    int Half(size_t index) const { return nSmallest + static_cast<int>(index); }
    SVAPattern& Get(size_t index) {
        SVAPattern& pattern = vPatterns[index];
        if (pattern.Hights.GetSizeX() == 0) {
            pattern.CreateFromGradient(oGradient, 2 * Half(index), PATTERN_WEIGHT);
            pattern.Ratio = PATTERN_STRENGTH;
        }
        return pattern;
    }

private:
    const SVAGradient& oGradient;
    int nSmallest;
    std::vector<SVAPattern> vPatterns;
};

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
    CHeightPatterns patterns(gradient, patternSizes, altitudes);
    auto* random = FindSingleton<IRandomGen>(SINGLETON_RANDOM_GEN);
    CAreaDistance area({region, holes});
    return VisitRegionCells(
        region, fMapCellSize, map.Terrain.tiles.GetSizeX(), rows, [&](int column, int row) {
            if (patterns.Count() == 0 || random == nullptr)
                return;
            const float depth = GetCellDistance(area, column, row, fMapCellSize, cache);
            if (depth < 0)
                return;
            const size_t index = random->Get() % patterns.Count();
            const int half = patterns.Half(index);
            if (static_cast<float>(half) >= depth / fMapCellSize)
                return;
            SVAPattern& pattern = patterns.Get(index);
            // Altitude rows count from the far edge of the map.
            pattern.Pos = {column - half + 1, rows - pattern.Hights.GetSizeY() / 2 - row};
            AddPatternHeights(pattern, DrawFractionUpToOne(*random) < positiveRatio ? 1.0f : -1.0f,
                              altitudes);
        });
}
