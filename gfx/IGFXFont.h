#pragma once
// A bitmap font: one texture page holding every glyph, and metrics that place
// each character on the page, advance the pen past it and kern pairs of
// characters. A shared resource of the font manager (IFontManager); the
// engine draws strings with it (IGFX::SetFont) and formatted texts lay out
// with it (IGFXText). A character the font lacks is measured and drawn as the
// font's default character.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "base/share/ISharedResource.h"

constexpr int CLASS_ID_FONT = 0x1003000C;

// One character: its rectangle on the page in texture coordinates, the pen
// advance A before its quad and B + C after it, and the quad's width W in
// pixels.
struct SFontGlyph {
    float u1;
    float v1;
    float u2;
    float v2;
    float A;
    float B;
    float C;
    float W;
};
static_assert(sizeof(SFontGlyph) == 32, "a glyph record is eight floats");

// The ten values of a metrics file's header, in the file's order.
struct SFontHeader {
    // Of every glyph quad, in pixels.
    int32_t height;
    int32_t metric2;
    int32_t metric3;
    int32_t unused4;
    // Added to the height for the distance between two text lines.
    int32_t extraLineSpacing;
    // Twice this is the default indent of a paragraph's first line.
    int32_t averageWidth;
    int32_t unused7;
    // Spaces have no glyph in formatted text; they advance by this.
    float spaceWidth;
    uint8_t unused9;
    // Stands in for every character missing from the character table.
    uint16_t defaultChar;
};

struct SFontMetrics {
    // Read from the file; nothing uses it.
    std::string name;
    SFontHeader header;
    std::unordered_map<uint16_t, SFontGlyph> characters;
    // Keyed by previous code * 65536 + code: added to the pen before the
    // character. A later load adds pairs and keeps those it lacks.
    std::unordered_map<uint32_t, float> kerning;
};

class IGFXFont : public ISharedResource {
public:
    // The height of every glyph quad, in pixels.
    virtual int GetHeight() = 0;
    // The distance between two text lines.
    virtual int GetLineSpacing() = 0;
    // Header values that only callers outside the module read.
    virtual int GetMetric2() = 0;
    virtual int GetMetric3() = 0;
    // Owned by the font; a later load replaces the contents.
    virtual const SFontMetrics* GetMetrics() = 0;
    // The pen advance over the first `count` characters, kerning included.
    virtual float GetTextWidthW(const wchar_t* text, int count) = 0;
    // As GetTextWidthW; bytes from 0x80 widen with their sign (0xFF80 up).
    virtual float GetTextWidth(const char* text, int count) = 0;

protected:
    ~IGFXFont() = default;
};
