// The list on screen: its own look, the highlight under the selected row
// cut to the rows' band, then the cells and the other children.

#include <vector>

#include "gfx/IGFX.h"
#include "outside/screens/IUIVisitor.h"
#include "ui/controls/list/UIList.h"
#include "ui/window/SaturatedInt.h"

namespace {

constexpr D3DCOLOR LIST_HIGHLIGHT_COLOR = 0xFFFFFFFF;
constexpr D3DCOLOR LIST_HIGHLIGHT_SPECULAR = 0xFF000000;

// Moves the top edge down to `y` with v in proportion; a flat tile stays,
// and a tile wholly above `y` becomes a flat one on it.
void CutTop(SDrawRect& rect, float y) {
    if (rect.top >= y || rect.bottom == rect.top)
        return;
    if (rect.bottom <= y) {
        rect.top = rect.bottom = y;
        rect.v1 = rect.v2;
        return;
    }
    rect.v1 += (y - rect.top) / (rect.bottom - rect.top) * (rect.v2 - rect.v1);
    rect.top = y;
}

void CutBottom(SDrawRect& rect, float y) {
    if (rect.bottom <= y || rect.bottom == rect.top)
        return;
    if (rect.top >= y) {
        rect.top = rect.bottom = y;
        rect.v2 = rect.v1;
        return;
    }
    rect.v2 -= (rect.bottom - y) / (rect.bottom - rect.top) * (rect.v2 - rect.v1);
    rect.bottom = y;
}

}  // namespace

void CUIList::Visit(IUIVisitor* visitor) {
    if (visitor == nullptr || !IsVisible())
        return;
    CSimpleWindow::Visit(visitor);
    DrawSelection(visitor);
    VisitChildren(visitor);
}

void CUIList::DrawSelection(IUIVisitor* visitor) {
    if (!pSelectionTexture || nSelectedRow == NO_ROW || vSelectionTiles.empty())
        return;
    const double rowTop = static_cast<double>(nSelectedRow) * nRowHeight - ScrollPosition();
    const double header = static_cast<double>(nHeaderSize) + nHeaderTopSpace;
    if (nTopSpace + header + nRowHeight + rowTop <= 0 ||
        oScreenRect.y2 - oScreenRect.y1 - nTopSpace - header <= rowTop)
        return;
    const auto x = static_cast<float>(SaturatedInt(oScreenRect.x1 + nLeftSpace));
    const auto y = static_cast<float>(SaturatedInt(oScreenRect.y1 + nTopSpace + header + rowTop));
    const float top = oScreenRect.y1 + static_cast<float>(nHeaderSize >= 1 ? header : nTopSpace);
    const float bottom = oScreenRect.y2 - static_cast<float>(nTopSpace);
    std::vector<SDrawRect> rects;
    rects.reserve(vSelectionTiles.size());
    for (const SUISubRect& tile : vSelectionTiles) {
        SDrawRect rect = {x + tile.x1,
                          y + tile.y1,
                          x + tile.x2,
                          y + tile.y2,
                          tile.u1,
                          tile.v1,
                          tile.u2,
                          tile.v2,
                          LIST_HIGHLIGHT_COLOR,
                          LIST_HIGHLIGHT_SPECULAR,
                          0};
        CutTop(rect, top);
        CutBottom(rect, bottom);
        rects.push_back(rect);
    }
    visitor->DrawRects(pSelectionTexture, UI_VISITOR_QUADS, rects.data(), static_cast<int>(rects.size()));
}
