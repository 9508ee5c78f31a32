// The bar on screen: its own look, the highlight behind the selected item
// cut to the content area, then the headers, items and scroll bar.

#include <cmath>
#include <vector>

#include "gfx/IGFX.h"
#include "outside/screens/IUIVisitor.h"
#include "ui/controls/shortcut/UIShortcutBar.h"
#include "ui/window/SaturatedInt.h"

namespace {

constexpr D3DCOLOR BAR_HIGHLIGHT_COLOR = 0xFFFFFFFF;
constexpr D3DCOLOR BAR_HIGHLIGHT_SPECULAR = 0xFF000000;

// The tile's rectangle at (x0, y0), its part between `top` and `bottom`
// kept with v moved by the tile's own texels per point. A tile of no
// height has no such measure and stays whole; one wholly outside comes out
// flat on the edge it passed.
SDrawRect HighlightRect(const SUISubRect& tile, float x0, float y0, float top, float bottom) {
    SDrawRect rect = {
        x0 + tile.x1, y0 + tile.y1, x0 + tile.x2,        y0 + tile.y2,           tile.u1, tile.v1,
        tile.u2,      tile.v2,      BAR_HIGHLIGHT_COLOR, BAR_HIGHLIGHT_SPECULAR, 0};
    const float height = tile.y2 - tile.y1;
    if (height == 0)
        return rect;
    const float perPoint = (tile.v2 - tile.v1) / height;
    if (rect.top < top) {
        rect.v1 += (top - rect.top) * perPoint;
        rect.top = top;
    }
    if (rect.bottom > bottom) {
        rect.v2 -= (rect.bottom - bottom) * perPoint;
        rect.bottom = bottom;
    }
    if (rect.bottom < rect.top) {
        rect.bottom = rect.top;
        rect.v2 = rect.v1;
    }
    return rect;
}

}  // namespace

void CUIShortcutBar::Visit(IUIVisitor* visitor) {
    if (visitor == nullptr || !IsVisible())
        return;
    CSimpleWindow::Visit(visitor);
    DrawSelection(visitor);
    VisitChildren(visitor);
}

void CUIShortcutBar::DrawSelection(IUIVisitor* visitor) {
    IUIElement* selected = GetItem(nSelectedBar, nSelectedItem);
    if (!pSelectionTexture || selected == nullptr || vSelectionTiles.empty())
        return;
    // The selected item's band, counted as if its bar were open.
    double y =
        WalkContent(-ScrollPosition(), [&](const SContentRow& row) { return row.bar != nSelectedBar; });
    for (int i = 0; i < nSelectedItem; ++i)
        y = std::trunc(y + 2.0 * nVSubSpace + ItemHeight(GetItem(nSelectedBar, i)));
    const double height = ItemHeight(selected);
    if (y + nVSubSpace + 2 * height <= 0 || y >= ContentHeight())
        return;
    const auto x0 = static_cast<float>(SaturatedInt(oScreenRect.x1 + nLeftSpace));
    const auto y0 = static_cast<float>(SaturatedInt(oScreenRect.y1 + nTopSpace + y));
    const float top = oScreenRect.y1 + static_cast<float>(nTopSpace);
    const float bottom = oScreenRect.y2 - static_cast<float>(nBottomSpace);
    // One record per tile, all in one batch.
    std::vector<SDrawRect> rects;
    for (const SUISubRect& tile : vSelectionTiles)
        rects.push_back(HighlightRect(tile, x0, y0, top, bottom));
    visitor->DrawRects(pSelectionTexture, UI_VISITOR_QUADS, rects.data(), static_cast<int>(rects.size()));
}
