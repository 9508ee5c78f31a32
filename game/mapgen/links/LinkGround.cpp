#include "game/mapgen/links/LinkGround.h"

#include "base/TileConstants.h"
#include "game/mapgen/heights/VAPattern.h"
#include "game/mapgen/links/LinkRamp.h"
#include "game/mapgen/placing/PatternStamp.h"

namespace {

// Patterns smaller than this would miss the ground right beside a thin road.
constexpr int MIN_PATTERN_RADIUS = 3;
constexpr int PATTERN_MARGIN = 2;

int PatternRadius(float relWidth, float width) {
    const int radius = static_cast<int>(relWidth / fMapCellSize * width + PATTERN_MARGIN);
    return radius < MIN_PATTERN_RADIUS ? MIN_PATTERN_RADIUS : radius;
}

}  // namespace

void ShapeLinkGround(CMapInfo& map, const SVectorStripeObject& stripe, float relWidth, float startHeight,
                     float finishHeight, const SVAGradient& roadLevel, const SIntRect& altitudeRect) {
    const size_t count = stripe.Points.size();
    for (size_t i = 0; i < count; ++i) {
        const SVSOPoint& point = stripe.Points[i];
        const int radius = PatternRadius(relWidth, point.Width);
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
