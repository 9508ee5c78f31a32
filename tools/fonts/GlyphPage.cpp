/*
 * Packs cells in rows on a page of each power-of-two width in turn and keeps the best result.
 * FillRows makes one candidate or gives up on that width, and Better ranks two candidates.
 */
#include "tools/fonts/GlyphPage.h"

#include <algorithm>

#include "outside/image/IImageProcessor.h"

namespace {

// The smallest power of two not below `size`: 27 gives 32, 32 stays 32.
int PowerOfTwoFrom(int size) {
    int power = 1;
    while (power < size)
        power *= 2;
    return power;
}

// Two cells 10 wide and 12 high on a page 16 wide: the second would end at 23, so it starts a row
// at y 14; 27 rows are used and the height is 32.
std::optional<SPageLayout> FillRows(std::span<const int> widths, int cellHeight, int pageWidth) {
    SPageLayout layout{pageWidth, 0, {}};
    int x = GLYPH_CELL_GAP;
    int y = GLYPH_CELL_GAP;
    for (int width : widths) {
        if (GLYPH_CELL_GAP + width + GLYPH_CELL_GAP > pageWidth)
            return std::nullopt;
        if (x + width + GLYPH_CELL_GAP > pageWidth) {
            x = GLYPH_CELL_GAP;
            y += cellHeight + GLYPH_CELL_GAP;
        }
        layout.places.push_back({x, y});
        // An empty cell still gets a place, which keeps `places` in step with `widths`.
        if (width > 0)
            x += width + GLYPH_CELL_GAP;
    }
    const int used = y + cellHeight + GLYPH_CELL_GAP;
    if (used > MAX_IMAGE_SIZE)
        return std::nullopt;
    layout.height = PowerOfTwoFrom(used);
    return layout;
}

bool Better(const SPageLayout& one, const SPageLayout& other) {
    const long area = static_cast<long>(one.width) * one.height;
    const long otherArea = static_cast<long>(other.width) * other.height;
    if (area != otherArea)
        return area < otherArea;
    const int side = std::max(one.width, one.height);
    const int otherSide = std::max(other.width, other.height);
    if (side != otherSide)
        return side < otherSide;
    // In the example above 16x32 and 32x16 tie on area and longer side, so 32x16 wins.
    return one.width > other.width;
}

}  // namespace

std::optional<SPageLayout> LayOutGlyphCells(std::span<const int> widths, int cellHeight) {
    std::optional<SPageLayout> best;
    for (int pageWidth = 1; pageWidth <= MAX_IMAGE_SIZE; pageWidth *= 2) {
        std::optional<SPageLayout> layout = FillRows(widths, cellHeight, pageWidth);
        if (layout && (!best || Better(*layout, *best)))
            best = std::move(layout);
    }
    return best;
}
