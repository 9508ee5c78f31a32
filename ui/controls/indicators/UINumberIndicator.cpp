#include "ui/controls/indicators/UINumberIndicator.h"

#include <algorithm>
#include <cmath>

#include "gfx/IGFX.h"
#include "outside/screens/IUIVisitor.h"

namespace {

constexpr DWORD NO_BLEND_COLOR = 0xFFFFFFFF;
constexpr DWORD OPAQUE_ALPHA = 0xFF000000;
constexpr DWORD BAR_SPECULAR = 0xFF000000;
constexpr int RED_SHIFT = 16;
constexpr int GREEN_SHIFT = 8;
constexpr int BLUE_SHIFT = 0;
constexpr DWORD CHANNEL_MASK = 0xFF;

// Thresholds from a damaged file may be NaN: they go after every number, so
// the order stays a strict one and a sort over it stays inside the table.
bool ComesBefore(float value, float other) {
    return value < other || (!std::isnan(value) && std::isnan(other));
}

// `share` of the way from the channel of `from` to that of `to`, truncated.
DWORD BlendChannel(DWORD from, DWORD to, float share, int shift) {
    const auto start = static_cast<float>((from >> shift) & CHANNEL_MASK);
    const auto end = static_cast<float>((to >> shift) & CHANNEL_MASK);
    return static_cast<DWORD>(start + share * (end - start)) << shift;
}

DWORD Blend(DWORD from, DWORD to, float share) {
    // Thresholds at infinite values give a share that is no number or lies
    // outside the pair; a channel made from it would be no byte.
    share = std::isnan(share) ? 0.0f : std::clamp(share, 0.0f, 1.0f);
    return OPAQUE_ALPHA | BlendChannel(from, to, share, RED_SHIFT) |
           BlendChannel(from, to, share, GREEN_SHIFT) | BlendChannel(from, to, share, BLUE_SHIFT);
}

}  // namespace

void CUINumberIndicator::SetValue(float value) {
    if (!vColors.empty())
        value = value < vColors.front().Value  ? vColors.front().Value
                : value > vColors.back().Value ? vColors.back().Value
                                               : value;
    fValue = value;
}

void CUINumberIndicator::AddColor(float value, DWORD colour) {
    const auto place = std::upper_bound(
        vColors.begin(), vColors.end(), value,
        [](float added, const SValueColor& threshold) { return ComesBefore(added, threshold.Value); });
    vColors.insert(place, SValueColor{value, colour});
}

void CUINumberIndicator::SortColors() {
    std::stable_sort(vColors.begin(), vColors.end(), [](const SValueColor& one, const SValueColor& other) {
        return ComesBefore(one.Value, other.Value);
    });
}

DWORD CUINumberIndicator::GetBarColor() const {
    if (vColors.size() < 2)
        return NO_BLEND_COLOR;
    const float value = fValue;
    if (value <= vColors.front().Value)
        return vColors.front().Color;
    if (value >= vColors.back().Value)
        return vColors.back().Color;
    for (size_t i = 1; i < vColors.size(); ++i) {
        const SValueColor& below = vColors[i - 1];
        const SValueColor& above = vColors[i];
        if (below.Value <= value && value <= above.Value)
            return Blend(below.Color, above.Color, (value - below.Value) / (above.Value - below.Value));
    }
    // Only a value or a threshold that is no number gets here.
    return NO_BLEND_COLOR;
}

void CUINumberIndicator::Visit(IUIVisitor* visitor) {
    if (!IsVisible() || visitor == nullptr)
        return;
    CSimpleWindow::Visit(visitor);
    const CTRect<float>& rect = oScreenRect;
    const SDrawRect bar = {
        rect.x1,      rect.y1, rect.x1 + (rect.x2 - rect.x1) * fValue, rect.y2, 0, 0, 0, 0, GetBarColor(),
        BAR_SPECULAR, 0.0f};
    visitor->DrawRects(nullptr, UI_VISITOR_QUADS, &bar, 1);
}
