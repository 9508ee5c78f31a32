/*
 * Turns glyphs into textured quads at the end of the emitter's lists. EmitQuad takes the whole
 * glyph, while EmitClippedQuad first has ClipQuad cut the rectangle and its texture together and
 * drops the glyph when nothing is left. Both end in Append, which writes the vertices and indices.
 */
#include "gfx/text/GlyphQuads.h"

namespace {

constexpr int OUT_BELOW = 1;
constexpr int OUT_LEFT = 2;
constexpr int OUT_ABOVE = 4;
constexpr int OUT_RIGHT = 8;

// A coordinate on an edge is inside.
int OutCode(const SGlyphRect& clip, float x, float y) {
    int code = 0;
    if (x - clip.left < 0)
        code |= OUT_LEFT;
    if (x - clip.right > 0)
        code |= OUT_RIGHT;
    if (y - clip.top < 0)
        code |= OUT_ABOVE;
    if (y - clip.bottom > 0)
        code |= OUT_BELOW;
    return code;
}

}  // namespace

bool ClipQuad(const SGlyphRect& clip, SGlyphRect& quad, SGlyphRect& tex) {
    const int first = OutCode(clip, quad.left, quad.top);
    const int second = OutCode(clip, quad.right, quad.bottom);
    if ((first | second) == 0)
        return true;
    // Both corners lie beyond the same edge. A quad of zero width or height outside leaves here
    // too, before the divisions below.
    if ((first & second) != 0)
        return false;
    const int out = first | second;
    // Each cut moves the texture edge by the same share: a quad from 5 to 15 with u from 0 to 0.5,
    // cut at 10, starts at u 0.25. The right and bottom cuts measure from edges already moved.
    if ((out & OUT_LEFT) != 0) {
        tex.left += (clip.left - quad.left) / (quad.right - quad.left) * (tex.right - tex.left);
        quad.left = clip.left;
    }
    if ((out & OUT_RIGHT) != 0) {
        tex.right = tex.left + (clip.right - quad.left) / (quad.right - quad.left) * (tex.right - tex.left);
        quad.right = clip.right;
    }
    if ((out & OUT_ABOVE) != 0) {
        tex.top += (clip.top - quad.top) / (quad.bottom - quad.top) * (tex.bottom - tex.top);
        quad.top = clip.top;
    }
    if ((out & OUT_BELOW) != 0) {
        tex.bottom = tex.top + (clip.bottom - quad.top) / (quad.bottom - quad.top) * (tex.bottom - tex.top);
        quad.bottom = clip.bottom;
    }
    return quad.left < quad.right && quad.top < quad.bottom;
}

void SGlyphQuadEmitter::EmitQuad(const SFontGlyph& glyph, float x, float y) {
    Append({x, y, x + glyph.W, y + height}, {glyph.u1, glyph.v1, glyph.u2, glyph.v2});
}

void SGlyphQuadEmitter::EmitClippedQuad(const SFontGlyph& glyph, float x, float y) {
    SGlyphRect quad = {x, y, x + glyph.W, y + height};
    SGlyphRect tex = {glyph.u1, glyph.v1, glyph.u2, glyph.v2};
    if (ClipQuad(clip, quad, tex))
        Append(quad, tex);
}

void SGlyphQuadEmitter::Append(const SGlyphRect& quad, const SGlyphRect& tex) {
    // The number wraps with each batch: quad 16384 starts at vertex 65536 and gets n = 0.
    const auto n = static_cast<uint16_t>(lists.vertices.size());
    lists.vertices.push_back({quad.left, quad.bottom, 0.0f, diffuse, specular, tex.left, tex.bottom});
    lists.vertices.push_back({quad.left, quad.top, 0.0f, diffuse, specular, tex.left, tex.top});
    lists.vertices.push_back({quad.right, quad.bottom, 0.0f, diffuse, specular, tex.right, tex.bottom});
    lists.vertices.push_back({quad.right, quad.top, 0.0f, diffuse, specular, tex.right, tex.top});
    // Two triangles share the diagonal between corners 1 and 2 and wind the same way.
    for (int corner : {2, 1, 0, 1, 2, 3})
        lists.indices.push_back(static_cast<uint16_t>(n + corner));
}
