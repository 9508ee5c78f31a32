#pragma once
// Integer rectangles as the stamping operations see them: a clip rectangle
// that keeps every write inside its grid, and the rule by which an item's
// rectangle is processed whole, clipped, skipped or refused.

#include "base/IntRect.h"

// The rectangle of sizeX by sizeY cells (sizes not negative) whose first
// cell is (x, y); its far edges stop at the largest int instead of
// overflowing, which matters only for positions far past any grid.
SIntRect RectFromCorner(int x, int y, int sizeX, int sizeY);

// Swaps the corners so that x1 <= x2 and y1 <= y2.
void NormalizeRect(SIntRect& rect);

// Normalises `rect`, then limits it to `area`: -1 when they do not overlap
// (rect stays normalised and unclipped), 1 when rect already lay inside, 0
// when it had to be cut.
int ClipRect(const SIntRect& area, SIntRect& rect);

// The caller's clip rectangle limited to a grid of sizeX columns by sizeY
// rows, so that no cell outside the grid is ever reached; an empty rectangle
// when they do not overlap.
SIntRect LimitClipToGrid(const SIntRect& clip, int sizeX, int sizeY);

enum class EItemFit {
    SKIP,     // outside the clip rectangle, and partial items are allowed
    REFUSE,   // not wholly inside, and partial items are not allowed
    PROCESS,  // process the item over its (possibly clipped) rectangle
};

// Decides what happens to an item rectangle against the clip rectangle;
// with PROCESS and allowPartial, `item` is cut to the clip rectangle.
EItemFit FitItemRect(const SIntRect& clip, SIntRect& item, bool allowPartial);
