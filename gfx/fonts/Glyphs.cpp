/*
 * Finds the glyph of a character code and the kerning of a pair of codes in a font's tables.
 */
#include "gfx/fonts/Glyphs.h"

namespace {

// FindGlyph returns a reference, so the fallback must outlive the call.
constexpr SFontGlyph EMPTY_GLYPH = {};

}  // namespace

const SFontGlyph& FindGlyph(const SFontMetrics& metrics, uint16_t code) {
    auto found = metrics.characters.find(code);
    if (found == metrics.characters.end())
        found = metrics.characters.find(metrics.header.defaultChar);
    return found != metrics.characters.end() ? found->second : EMPTY_GLYPH;
}

float KerningOf(const SFontMetrics& metrics, uint16_t previous, uint16_t code) {
    // The previous code fills the upper 16 bits: 'A' then 'V' looks up 0x00410056.
    const auto found = metrics.kerning.find(static_cast<uint32_t>(previous) << 16 | code);
    return found != metrics.kerning.end() ? found->second : 0.0f;
}
