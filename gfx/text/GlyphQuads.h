#pragma once
// Text as quads: one textured quad per character, cut from its font's glyph
// page, written into a vertex list and an index list that one draw takes.
// Strings and formatted texts fill the same lists with the same pen step.

#include <cstdint>
#include <vector>

#include "gfx/IGFX.h"
#include "gfx/IGFXFont.h"
#include "gfx/fonts/Glyphs.h"

constexpr int GLYPH_QUAD_VERTICES = 4;
constexpr int GLYPH_QUAD_INDICES = 6;
// 16-bit indices reach this many quads; longer texts draw in batches of it.
constexpr int GLYPH_QUADS_PER_BATCH = 65536 / GLYPH_QUAD_VERTICES;

// Indices number the vertices of their batch: vertex n is index n modulo
// 65536, and no quad crosses a batch.
struct SGlyphLists {
    std::vector<SScreenVertex> vertices;
    std::vector<uint16_t> indices;

    // Keeps the capacity, so that the same text every frame allocates nothing.
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Room for `characters` more quads.
    void Reserve(size_t characters) {
        vertices.reserve(vertices.size() + characters * GLYPH_QUAD_VERTICES);
        indices.reserve(indices.size() + characters * GLYPH_QUAD_INDICES);
    }
    bool Empty() const { return vertices.empty() || indices.empty(); }
};

struct SGlyphRect {
    float left;
    float top;
    float right;
    float bottom;
};

// Cuts the quad and its texture rectangle to the clip rectangle; false when
// nothing of the quad is left inside.
bool ClipQuad(const SGlyphRect& clip, SGlyphRect& quad, SGlyphRect& tex);

struct SGlyphQuadEmitter {
    SGlyphLists& lists;
    float height;
    D3DCOLOR diffuse;
    D3DCOLOR specular;
    SGlyphRect clip = {};

    // The glyph's quad with its top-left corner at (x, y).
    void EmitQuad(const SFontGlyph& glyph, float x, float y);
    // The same cut to the clip rectangle; nothing when none of it is inside.
    void EmitClippedQuad(const SFontGlyph& glyph, float x, float y);

private:
    void Append(const SGlyphRect& quad, const SGlyphRect& tex);
};

// One character of a run: the pen moves by A and the pair's kerning, the
// glyph is emitted there, and the pen moves on by B + C. Returns the pen.
template <class Emit>
float PenStep(const SFontMetrics& metrics, uint16_t& previous, uint16_t code, float penX, Emit emit) {
    const SFontGlyph& glyph = FindGlyph(metrics, code);
    penX += glyph.A;
    penX += KerningOf(metrics, previous, code);
    emit(glyph, penX);
    previous = code;
    return penX + glyph.B + glyph.C;
}
