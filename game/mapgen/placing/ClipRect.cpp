/*
 * Does integer arithmetic on half-open rectangles, whose x2 and y2 lie one past the last cell.
 * LimitClipToGrid cuts a caller's clip through ClipRect; FitItemRect then judges an item against
 * such a clip and cuts it only when partial items are allowed.
 */
#include "game/mapgen/placing/ClipRect.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// The strict comparisons keep rectangles that only share an edge apart, such as columns 0 to 4 and
// 4 to 8.
bool Overlap(const SIntRect& a, const SIntRect& b) {
    return a.x1 < b.x2 && a.y1 < b.y2 && b.x1 < a.x2 && b.y1 < a.y2;
}

bool Contains(const SIntRect& outer, const SIntRect& inner) {
    return outer.x1 <= inner.x1 && outer.y1 <= inner.y1 && inner.x2 <= outer.x2 && inner.y2 <= outer.y2;
}

// Adding in 64 bits lets 2147483640 plus 10 stop at 2147483647 instead of overflowing.
int EndOf(int first, int size) {
    return static_cast<int>(std::min<int64_t>(int64_t{first} + size, INT32_MAX));
}

}  // namespace

SIntRect RectFromCorner(int x, int y, int sizeX, int sizeY) {
    return {x, y, EndOf(x, sizeX), EndOf(y, sizeY)};
}

void NormalizeRect(SIntRect& rect) {
    if (rect.x1 > rect.x2)
        std::swap(rect.x1, rect.x2);
    if (rect.y1 > rect.y2)
        std::swap(rect.y1, rect.y2);
}

int ClipRect(const SIntRect& area, SIntRect& rect) {
    NormalizeRect(rect);
    if (rect.x1 >= area.x2 || rect.y1 >= area.y2 || area.x1 >= rect.x2 || area.y1 >= rect.y2)
        return -1;
    int inside = 1;
    if (rect.x1 < area.x1) {
        rect.x1 = area.x1;
        inside = 0;
    }
    if (rect.y1 < area.y1) {
        rect.y1 = area.y1;
        inside = 0;
    }
    if (rect.x2 > area.x2) {
        rect.x2 = area.x2;
        inside = 0;
    }
    if (rect.y2 > area.y2) {
        rect.y2 = area.y2;
        inside = 0;
    }
    return inside;
}

SIntRect LimitClipToGrid(const SIntRect& clip, int sizeX, int sizeY) {
    SIntRect limited = clip;
    if (ClipRect({0, 0, sizeX, sizeY}, limited) < 0)
        return {};
    return limited;
}

EItemFit FitItemRect(const SIntRect& clip, SIntRect& item, bool allowPartial) {
    if (!Overlap(item, clip))
        return allowPartial ? EItemFit::SKIP : EItemFit::REFUSE;
    if (!Contains(clip, item)) {
        if (!allowPartial)
            return EItemFit::REFUSE;
        // The overlap is already established, so the result is not needed. An item from column -2
        // to 3 keeps 0 to 3 under a clip starting at 0.
        ClipRect(clip, item);
    }
    return EItemFit::PROCESS;
}
