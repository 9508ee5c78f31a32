/*
 * Draws the requested characters of a font file with FreeType and packs them onto one texture
 * page, together with the metrics needed to set text from it. Data runs one way: the codes become
 * grey coverage bitmaps, their common ascent and descent fix a cell height, the layout gives each
 * glyph a cell, and the pixels, texture coordinates and kerning are then written out. Glyph and
 * cell lists are matched by index, so their order must not change between layout and placing.
 */
#include "tools/fonts/FontRasteriser.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>

#include "tools/fonts/GlyphPage.h"

namespace {

// The page is white throughout, so that filtering at a glyph's edge blends
// its white with transparent white and never darkens it.
constexpr uint32_t WHITE = 0x00FFFFFF;

// FreeType's 26.6 fixed point, rounded to whole pixels.
int WholePixels(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }

// Rounds up, so that a partly covered pixel still gets a row: 64 gives 1, but 65 gives 2.
int PixelsUp(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

// These let unique_ptr call FreeType's own release functions, so every early return in
// RasteriseFont frees what was opened.
struct SLibraryRelease {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct SFaceRelease {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

struct SDrawnGlyph {
    uint16_t code;
    FT_UInt index;
    // From the pen on the baseline to the coverage's top left corner.
    int left;
    // Counted upwards from the baseline, so a glyph lying wholly below it has a negative or zero
    // value.
    int top;
    int width;
    int rows;
    int advance;
    // rows * width bytes, top row first.
    std::vector<uint8_t> coverage;
};

std::string FreeTypeError(const std::string& what, FT_Error failure) {
    return what + " (FreeType error " + std::to_string(failure) + ")";
}

// Loads into the face's single glyph slot, which the next load overwrites; the coverage is
// therefore copied out before returning.
std::optional<SDrawnGlyph> DrawGlyph(FT_Face face, uint16_t code, FT_UInt index, std::string& error) {
    if (FT_Error failure = FT_Load_Glyph(face, index, FT_LOAD_RENDER)) {
        error = FreeTypeError("cannot draw character " + std::to_string(code), failure);
        return std::nullopt;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // An empty bitmap, as a space gives, has no pixels to read, so its pixel mode does not matter.
    // The copy below needs one byte per pixel.
    if (bitmap.width > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        error = "character " + std::to_string(code) + " was not drawn in grey levels";
        return std::nullopt;
    }
    SDrawnGlyph glyph{code,
                      index,
                      slot->bitmap_left,
                      slot->bitmap_top,
                      static_cast<int>(bitmap.width),
                      static_cast<int>(bitmap.rows),
                      WholePixels(slot->advance.x),
                      {}};
    for (int y = 0; y < glyph.rows; ++y) {
        // A negative pitch stores the rows bottom up.
        const int row = bitmap.pitch >= 0 ? y : glyph.rows - 1 - y;
        // Rows may be padded, so the step is the pitch and only `width` bytes are taken. With 3
        // rows and a pitch of -4, y = 0 reads from byte 8.
        const unsigned char* first = bitmap.buffer + static_cast<ptrdiff_t>(row) * std::abs(bitmap.pitch);
        glyph.coverage.insert(glyph.coverage.end(), first, first + glyph.width);
    }
    return glyph;
}

std::optional<std::vector<SDrawnGlyph>> DrawGlyphs(FT_Face face, std::vector<uint16_t> codes,
                                                   std::string& error) {
    // `unique` drops only neighbouring duplicates, hence the sort first. It works on a by-value
    // copy, so the request keeps its order.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    std::vector<SDrawnGlyph> glyphs;
    for (uint16_t code : codes) {
        const FT_UInt index = FT_Get_Char_Index(face, code);
        // Index 0 means that the font has no glyph for the code. Such codes are skipped without an
        // error; only a missing default character fails, later in RasteriseFont.
        if (index == 0)
            continue;
        std::optional<SDrawnGlyph> glyph = DrawGlyph(face, code, index, error);
        if (!glyph)
            return std::nullopt;
        glyphs.push_back(std::move(*glyph));
    }
    return glyphs;
}

int AverageLowercaseAdvance(const std::vector<SDrawnGlyph>& glyphs) {
    int sum = 0;
    int count = 0;
    for (const SDrawnGlyph& glyph : glyphs) {
        if (glyph.code >= 'a' && glyph.code <= 'z') {
            sum += glyph.advance;
            ++count;
        }
    }
    // Adding half the count rounds to nearest: advances of 7 and 8 give (15 + 1) / 2 = 8. Without
    // lowercase letters the result is 0, which also avoids dividing by zero.
    return count == 0 ? 0 : (sum + count / 2) / count;
}

// Pairs with no kerning are left out.
std::unordered_map<uint32_t, float> KerningPairs(FT_Face face, const std::vector<SDrawnGlyph>& glyphs) {
    std::unordered_map<uint32_t, float> kerning;
    if (!FT_HAS_KERNING(face))
        return kerning;
    for (const SDrawnGlyph& previous : glyphs) {
        for (const SDrawnGlyph& current : glyphs) {
            FT_Vector delta{};
            if (FT_Get_Kerning(face, previous.index, current.index, FT_KERNING_DEFAULT, &delta) != 0)
                continue;
            // Distances that round to zero are dropped. The key holds the previous code in the
            // high 16 bits and the current one in the low: 0x41 then 0x56 gives 0x00410056.
            if (const int pixels = WholePixels(delta.x))
                kerning[static_cast<uint32_t>(previous.code) << 16 | current.code] =
                    static_cast<float>(pixels);
        }
    }
    return kerning;
}

// The texture coordinate of the texel's centre.
float TexelCentre(int texel, float pageSide) { return (static_cast<float>(texel) + 0.5f) / pageSide; }

// Needs the header's height already set and one place per glyph, in the same order. The texture
// coordinates span the full cell height, not just the glyph's own rows, so every glyph shares one
// baseline within its cell.
void PlaceGlyphs(const std::vector<SDrawnGlyph>& glyphs, const SPageLayout& layout, int ascent,
                 SRasterFont& font) {
    const int height = font.metrics.header.height;
    font.pageWidth = layout.width;
    font.pageHeight = layout.height;
    font.pagePixels.assign(static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height), WHITE);
    const auto pageWidth = static_cast<float>(layout.width);
    const auto pageHeight = static_cast<float>(layout.height);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const SDrawnGlyph& glyph = glyphs[i];
        const SCellPlace place = layout.places[i];
        // The baseline lies `ascent` rows below the cell's top. With place.y 20, ascent 12 and
        // glyph.top 9, the coverage starts at row 23.
        const int top = place.y + ascent - glyph.top;
        for (int y = 0; y < glyph.rows; ++y) {
            for (int x = 0; x < glyph.width; ++x) {
                const uint32_t alpha = glyph.coverage[static_cast<size_t>(y * glyph.width + x)];
                // Coverage goes into the top byte alone: 0x80 gives 0x80FFFFFF.
                font.pagePixels[static_cast<size_t>((top + y) * layout.width + place.x + x)] =
                    alpha << 24 | WHITE;
            }
        }
        // Half a texel in from the cell's corners: the engine draws a glyph at
        // whole pixels, which Direct3D samples at their top left corners, so
        // each pixel takes its texel's centre and the glyph stays crisp.
        font.metrics.characters[glyph.code] = {
            TexelCentre(place.x, pageWidth),
            TexelCentre(place.y, pageHeight),
            TexelCentre(place.x + glyph.width, pageWidth),
            TexelCentre(place.y + height, pageHeight),
            static_cast<float>(glyph.left),
            static_cast<float>(glyph.width),
            static_cast<float>(glyph.advance - glyph.left - glyph.width),
            static_cast<float>(glyph.width),
        };
    }
}

}  // namespace

// Returns nullopt with `error` filled in on any failure handled here; on success `error` is left
// untouched.
std::optional<SRasterFont> RasteriseFont(const SFontRasterRequest& request, std::string& error) {
    FT_Library rawLibrary = nullptr;
    if (FT_Error failure = FT_Init_FreeType(&rawLibrary)) {
        error = FreeTypeError("cannot start FreeType", failure);
        return std::nullopt;
    }
    const std::unique_ptr<FT_LibraryRec_, SLibraryRelease> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_Error failure = FT_New_Face(library.get(), request.fontFile.c_str(), 0, &rawFace)) {
        error = FreeTypeError("cannot read the font " + request.fontFile, failure);
        return std::nullopt;
    }
    // Declared after the library so that it is destroyed first: FT_Done_FreeType also discards the
    // library's faces, and releasing one after that would touch freed memory.
    const std::unique_ptr<FT_FaceRec_, SFaceRelease> face(rawFace);
    // A width of 0 tells FreeType to use the same value as the height.
    if (FT_Error failure = FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(request.pixelSize))) {
        error =
            FreeTypeError("cannot size the font at " + std::to_string(request.pixelSize) + " px", failure);
        return std::nullopt;
    }
    std::optional<std::vector<SDrawnGlyph>> glyphs = DrawGlyphs(face.get(), request.codes, error);
    if (!glyphs)
        return std::nullopt;
    auto isDefault = [&](const SDrawnGlyph& glyph) { return glyph.code == request.defaultChar; };
    // This also rejects an empty glyph list, so the steps below have at least one glyph.
    if (std::none_of(glyphs->begin(), glyphs->end(), isDefault)) {
        error = "the font lacks the default character " + std::to_string(request.defaultChar);
        return std::nullopt;
    }

    int ascent = PixelsUp(face->size->metrics.ascender);
    // FreeType gives the descender as negative below the baseline, so it is negated before
    // rounding up: -200 becomes 4 pixels.
    int descent = PixelsUp(-face->size->metrics.descender);
    std::vector<int> widths;
    for (const SDrawnGlyph& glyph : *glyphs) {
        // Single glyphs can reach beyond the face's nominal metrics. Widening both values keeps
        // every glyph's rows inside its cell; 10 rows with a top of 7 need a descent of 3.
        ascent = std::max(ascent, glyph.top);
        descent = std::max(descent, glyph.rows - glyph.top);
        widths.push_back(glyph.width);
    }
    const std::optional<SPageLayout> layout = LayOutGlyphCells(widths, ascent + descent);
    if (!layout) {
        error = "the glyphs do not fit on one page";
        return std::nullopt;
    }

    SRasterFont font{};
    // The family name may be null, and building a std::string from null is undefined.
    font.metrics.name = std::string(face->family_name ? face->family_name : "") + ", " +
                        std::to_string(request.pixelSize) + " px";
    SFontHeader& header = font.metrics.header;
    header.height = ascent + descent;
    header.metric2 = ascent;
    header.metric3 = descent;
    header.extraLineSpacing = request.extraLineSpacing;
    header.averageWidth = AverageLowercaseAdvance(*glyphs);
    for (const SDrawnGlyph& glyph : *glyphs)
        if (glyph.code == ' ')
            header.spaceWidth = static_cast<float>(glyph.advance);
    header.defaultChar = request.defaultChar;
    // Comes after the header is filled, because the cell height is read from it.
    PlaceGlyphs(*glyphs, *layout, ascent, font);
    font.metrics.kerning = KerningPairs(face.get(), *glyphs);
    return font;
}
