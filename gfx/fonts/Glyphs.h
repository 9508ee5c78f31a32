#pragma once
// Looking characters up in a font's metrics, as measuring, layout and
// drawing all do: a code the character table lacks takes the default
// character's glyph, and a font that lacks that too gives an empty glyph,
// which draws nothing and does not advance the pen.

#include <cstdint>

#include "gfx/IGFXFont.h"

// Narrow text widens with its sign: bytes from 0x80 become 0xFF80 upwards.
inline uint16_t NarrowCharCode(char c) {
    const auto byte = static_cast<uint8_t>(c);
    return byte < 0x80 ? byte : static_cast<uint16_t>(0xFF00 | byte);
}

// Codes are 16 bits wide in the fonts' tables.
inline uint16_t WideCharCode(wchar_t c) { return static_cast<uint16_t>(c); }

const SFontGlyph& FindGlyph(const SFontMetrics& metrics, uint16_t code);

// The kerning before `code` after `previous`; 0 without a pair.
float KerningOf(const SFontMetrics& metrics, uint16_t previous, uint16_t code);

// The pen advance of one character after another: its kerning, then A + B + C.
inline float CharAdvance(const SFontMetrics& metrics, uint16_t previous, uint16_t code) {
    const SFontGlyph& glyph = FindGlyph(metrics, code);
    return glyph.A + KerningOf(metrics, previous, code) + glyph.B + glyph.C;
}
