#pragma once
// Places the cells of a font's glyphs on one texture page. Every cell has
// the font's full height and is surrounded by empty pixels, the page's edges
// included, so that bilinear sampling of one glyph never takes a texel of
// another, even with wrapping texture addresses.

#include <optional>
#include <span>
#include <vector>

constexpr int GLYPH_CELL_GAP = 1;

struct SCellPlace {
    int x;
    int y;
};

struct SPageLayout {
    // Powers of two.
    int width;
    int height;
    // The top left corner of each cell, in the order of the widths given.
    std::vector<SCellPlace> places;
};

// Fills rows from the top, each left to right in the order given, on the
// power-of-two page of least area that holds them; of two such pages the one
// nearer a square, then the wider. A cell of width 0 takes no room. Nothing
// when the cells do not fit on a page of the largest size a texture may have.
std::optional<SPageLayout> LayOutGlyphCells(std::span<const int> widths, int cellHeight);
