// The mini-map's defaults, its two mappings between map units and control
// points, and the units it keeps in control points.

#include "ui/controls/minimap/UIMiniMap.h"

#include <algorithm>
#include <cmath>

#include "ui/window/SaturatedInt.h"

namespace {

// Fog levels from black at 8/15 alpha to fully clear, then the players'
// colours until the interface-screens module gives its own.
constexpr std::array<uint16_t, CUIMiniMap::PALETTE_SIZE> DEFAULT_PALETTE = {
    0x8000, 0x7000, 0x6000, 0x5000, 0x4000, 0x3000, 0x2000, 0x0000, 0xF0F0, 0xFF00, 0xF00F, 0xFFF0, 0xF0FF,
    0xFF0F, 0xFFFF, 0xFF80, 0xFF08, 0xF8F0, 0xF0F8, 0xF80F, 0xF08F, 0xFF88, 0xF8F8, 0xF88F, 0x0000,
};

// A unit's height in world units leans its point on the diamond: √3 / (32·√2·√2).
constexpr float HEIGHT_SHIFT = 0.0270633f;

}  // namespace

CUIMiniMap::CUIMiniMap() : vPalette(DEFAULT_PALETTE) {}

CVec2 CUIMiniMap::DiamondOrigin(bool up) const {
    const auto s = static_cast<float>(nSize);
    const auto width = static_cast<float>(nMapWidth);
    const auto height = static_cast<float>(nMapHeight);
    if (nMapWidth == nMapHeight)
        return {0.0f, s / 4};
    // The longer side spans the control; the diamond shrinks along the
    // shorter one and moves to stay centred.
    const float spare = nMapWidth > nMapHeight ? s - s * height / width : s - s * width / height;
    const bool raised = (nMapWidth > nMapHeight) == up;
    return {spare / 4, raised ? s / 4 - spare / 8 : s / 4 + spare / 8};
}

CVec2 CUIMiniMap::MapToControl(float x, float y, bool up) const {
    const CVec2 origin = DiamondOrigin(up);
    const float across = 2.0f * static_cast<float>(std::max(nMapWidth, nMapHeight));
    const auto s = static_cast<float>(nSize);
    const float fx = s * x / across;
    const float fy = s * y / across;
    return {fx + fy + origin.x, up ? origin.y + (fx - fy) / 2 : origin.y + (fy - fx) / 2};
}

CVec2 CUIMiniMap::ControlToMap(float x, float y, bool up) const {
    const CVec2 origin = DiamondOrigin(up);
    const float dy = y - origin.y;
    const float hx = (x - origin.x) / 2;
    const float k = 2.0f * static_cast<float>(std::max(nMapWidth, nMapHeight)) / static_cast<float>(nSize);
    return up ? CVec2{k * (dy + hx), k * (hx - dy)} : CVec2{k * (hx - dy), k * (dy + hx)};
}

CVec2 CUIMiniMap::ScreenToMap(const CVec2& point) const {
    return ControlToMap(point.x - oScreenRect.x1, point.y - oScreenRect.y1, true);
}

bool CUIMiniMap::IsOnMap(const CVec2& mapPoint) const {
    return mapPoint.x >= 0 && mapPoint.x <= static_cast<float>(nMapWidth) && mapPoint.y >= 0 &&
           mapPoint.y <= static_cast<float>(nMapHeight);
}

void CUIMiniMap::TakeControlWidth() { nSize = SaturatedInt(oScreenRect.x2 - oScreenRect.x1); }

void CUIMiniMap::SetUnits(const SMiniMapUnit* units, int count) {
    if (!IsMapActive())
        return;
    vUnits.clear();
    if (units == nullptr || count <= 0)
        return;
    vUnits.assign(units, units + count);
    for (SMiniMapUnit& unit : vUnits) {
        const float shift = unit.height * HEIGHT_SHIFT;
        const CVec2 point =
            MapToControl(static_cast<float>(unit.x) - shift, static_cast<float>(unit.y) + shift, true);
        unit.x = static_cast<uint16_t>(SaturatedInt(point.x));
        unit.y = static_cast<uint16_t>(SaturatedInt(point.y));
    }
}
