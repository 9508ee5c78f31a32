#include "game/mapgen/links/LinkGround.h"

#include <algorithm>

#include "base/TileConstants.h"
#include "game/mapgen/heights/VAPattern.h"
#include "game/mapgen/links/LinkRamp.h"
#include "game/mapgen/placing/PatternStamp.h"

namespace {

// Patterns smaller than this would miss the ground right beside a thin road.
constexpr int MIN_PATTERN_RADIUS = 3;
constexpr int PATTERN_MARGIN = 2;

// The radius of the point's pattern; 0 when the pattern would be wider than
// the grid, where it could not lie wholly inside and so would change nothing.
// Checked before the pattern is made, so that a huge width in the data asks
// for no huge pattern.
int PatternRadius(float relWidth, float width, const CAltitudeGrid& altitudes) {
    const int largest = std::min(altitudes.GetSizeX(), altitudes.GetSizeY()) / 2;
    const float radius = relWidth / fMapCellSize * width + PATTERN_MARGIN;
    if (!(radius < static_cast<float>(largest + 1)))
        return 0;
    return radius < MIN_PATTERN_RADIUS ? MIN_PATTERN_RADIUS : static_cast<int>(radius);
}

}  // namespace

void ShapeLinkGround(CMapInfo& map, const SVectorStripeObject& stripe, float relWidth, float startHeight,
                     float finishHeight, const SVAGradient& roadLevel, const SIntRect& altitudeRect) {
    const size_t count = stripe.Points.size();
    for (size_t i = 0; i < count; ++i) {
        const SVSOPoint& point = stripe.Points[i];
        const int radius = PatternRadius(relWidth, point.Width, map.Terrain.Altitudes);
        if (radius == 0)
            continue;
        const float pos[2] = {point.Pos.x, point.Pos.y};
        int tile[2] = {0, 0};
        // A point off the map still gets its tile; the stamp then refuses it.
        map.GetTile(pos, tile);
        SVAPattern pattern;
        pattern.CreateFromGradient(roadLevel, 2 * radius, 1.0f);
        pattern.Pos = {tile[0] - radius + 1, tile[1] - radius + 1};
        pattern.Ratio = RampValue(startHeight, finishHeight, i, count);
        StampPatternHeights(altitudeRect, pattern, map.Terrain.Altitudes, false);
    }
}
