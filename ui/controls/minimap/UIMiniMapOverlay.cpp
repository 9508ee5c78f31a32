// The mini-map's overlay, drawn anew at every Update into its locked
// lockable texture: a cross for each unit, then each shoot area's circle and
// sector edges, then the signals. Later figures cover earlier ones.

#include <algorithm>
#include <cmath>

#include "base/TileConstants.h"
#include "ui/controls/minimap/LockedTexture.h"
#include "ui/controls/minimap/OverlayRaster.h"
#include "ui/controls/minimap/ShootAreas.h"
#include "ui/controls/minimap/UIMiniMap.h"
#include "ui/window/SaturatedInt.h"

namespace {

// The area's circle passes through the point half a diagonal out, so that
// its rim lies at the radius on the diamond's slanted axes.
constexpr float HALF_SQRT2 = 0.70710678f;

}  // namespace

void CUIMiniMap::SetShootAreas(const SShootAreas* areas, int count) {
    if (!IsMapActive())
        return;
    vShootAreas.clear();
    if (areas != nullptr && count > 0)
        vShootAreas.assign(areas, areas + count);
}

void CUIMiniMap::RedrawOverlay(uint32_t now) {
    CLockedTexture pixels(pOverlayTexture);
    if (!pixels.HasPixels())
        return;
    pixels.Fill(0);
    DrawUnits(&pixels);
    COverlayRaster raster(&pixels);
    DrawShootAreas(&raster);
    DrawSignals(&raster, now);
}

void CUIMiniMap::DrawUnits(CLockedTexture* pixels) const {
    const int64_t size = nUnitMarkSize;
    for (const SMiniMapUnit& unit : vUnits) {
        // The palette has no colour past the last player's.
        if (unit.player >= nPlayers || unit.player >= PLAYER_COLORS)
            continue;
        const uint16_t colour = vPalette[FOG_LEVELS + unit.player];
        const int64_t x = unit.x;
        const int64_t y = unit.y;
        // The control points count rows downward, as the buffer does. Only
        // the part inside the buffer is walked, however large the mark.
        const int64_t lastX = std::min(x + size, int64_t{pixels->Width()} - 1);
        for (int64_t column = std::max(x - size, int64_t{0}); column <= lastX; ++column)
            pixels->Set(column, y, colour);
        const int64_t lastY = std::min(y + size, int64_t{pixels->Height()} - 1);
        for (int64_t row = std::max(y - size, int64_t{0}); row <= lastY; ++row)
            pixels->Set(x, row, colour);
    }
}

void CUIMiniMap::DrawShootAreas(COverlayRaster* raster) const {
    for (const SShootAreas& group : vShootAreas) {
        for (const SShootArea& area : group.areas) {
            const SShootAreaColours* colours = FindShootAreaColours(area.type);
            if (colours == nullptr)
                continue;
            DrawOverlayCircle(raster, area.x, area.y, HALF_SQRT2 * area.radius, colours->circle);
            if (area.startAngle == area.endAngle)
                continue;
            const CVec2 centre = OverlayPoint(area.x, area.y);
            for (const uint16_t angle : {area.startAngle, area.endAngle}) {
                const double direction = SectorDirection(angle);
                const CVec2 end =
                    OverlayPoint(static_cast<float>(area.x + area.radius * std::cos(direction)),
                                 static_cast<float>(area.y + area.radius * std::sin(direction)));
                raster->Line(SaturatedInt(centre.x), SaturatedInt(centre.y), SaturatedInt(end.x),
                             SaturatedInt(end.y), colours->sector);
            }
        }
    }
}

CVec2 CUIMiniMap::OverlayPoint(float x, float y) const {
    return MapToControl(x / fMapCellSize, y / fMapCellSize, false);
}

void CUIMiniMap::DrawOverlayCircle(COverlayRaster* raster, float x, float y, float reach,
                                   uint16_t colour) const {
    const CVec2 centre = OverlayPoint(x, y);
    const CVec2 edge = OverlayPoint(x + reach, y + reach);
    raster->Circle(SaturatedInt(centre.x), SaturatedInt(centre.y), SaturatedInt(edge.x - centre.x + 1),
                   colour);
}
