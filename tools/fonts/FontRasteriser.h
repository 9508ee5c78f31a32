#pragma once
// Bitmap fonts of our own made from an outline font: FreeType draws each
// character at one pixel size with its hinting, and the glyphs go white on a
// page whose alpha is FreeType's coverage, with metrics in whole pixels that
// place every glyph on the page and advance the pen as FreeType does.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gfx/IGFXFont.h"

struct SFontRasterRequest {
    std::string fontFile;
    // The nominal size: the em square's side in pixels.
    int pixelSize;
    int extraLineSpacing;
    uint16_t defaultChar;
    // Unicode codes; those the font lacks are left out.
    std::vector<uint16_t> codes;
};

struct SRasterFont {
    SFontMetrics metrics;
    int pageWidth;
    int pageHeight;
    // 0xAARRGGBB, row 0 first.
    std::vector<uint32_t> pagePixels;
};

// Every glyph's cell spans the font's ascender to its descender, widened to
// hold the tallest glyph asked for, so the header's height is every quad's.
// Per character: A the left bearing, B and W the glyph's width, C the rest
// of the advance. The header's average width is the rounded mean advance of
// the lowercase letters a to z; kerning pairs are those of the font's kerning
// table between the characters drawn. Nothing, with a message in `error`,
// when the font file cannot be read or a character cannot be drawn.
std::optional<SRasterFont> RasteriseFont(const SFontRasterRequest& request, std::string& error);
