// Text on the screen: strings in the current font and formatted texts in a
// rectangle, each built into the engine's glyph lists and drawn with its
// font's page in one draw per batch.
#include <algorithm>
#include <cstring>

#include "gfx/engine/GraphicsEngine.h"
#include "gfx/fonts/Font.h"
#include "gfx/text/GFXText.h"

namespace {

// Strings keep the caller's states; formatted text brings its own.
constexpr int TEXT_RENDER_STATE_PRESET = 3;
// Black, so that the specular colour adds nothing to the glyphs where specular is switched on.
constexpr D3DCOLOR TEXT_SPECULAR = 0xff000000;

}  // namespace

bool CGraphicsEngine::DrawString(const char* text, int x, int y, D3DCOLOR color) {
    auto* font = dynamic_cast<CFont*>(pFont.Get());
    if (font == nullptr)
        return false;
    font->BuildString(text, static_cast<float>(x), static_cast<float>(y), color, TEXT_SPECULAR, oGlyphLists);
    // A text that yields no quads counts as success and touches neither the texture stage nor the
    // temporary buffers.
    return oGlyphLists.Empty() || DrawGlyphLists(font);
}

bool CGraphicsEngine::DrawStringW(const wchar_t* text, int x, int y, D3DCOLOR color) {
    auto* font = dynamic_cast<CFont*>(pFont.Get());
    if (font == nullptr)
        return false;
    font->BuildStringW(text, static_cast<float>(x), static_cast<float>(y), color, TEXT_SPECULAR, oGlyphLists);
    return oGlyphLists.Empty() || DrawGlyphLists(font);
}

bool CGraphicsEngine::DrawText(IGFXText* text, const RECT& rect, int verticalOffset, int flags) {
    auto* formatted = dynamic_cast<CGFXText*>(text);
    if (formatted == nullptr || formatted->GetFont() == nullptr)
        return false;
    // Applied only after the text and its font are checked, so a refused text leaves the render
    // states alone.
    ApplyRenderStatePreset(TEXT_RENDER_STATE_PRESET);
    formatted->SetWidth(static_cast<int>(rect.right - rect.left));
    // The lists are a member shared by all text drawing and could still hold the quads of the
    // previous text.
    oGlyphLists.Clear();
    // The offset moves only the starting height, while the rectangle is passed unchanged: top 100
    // with offset -20 starts the text at 80.
    formatted->BuildGeometry(flags, rect, static_cast<float>(rect.top + verticalOffset), 0, TEXT_SPECULAR,
                             oGlyphLists);
    return oGlyphLists.Empty() || DrawGlyphLists(formatted->GetFont());
}

bool CGraphicsEngine::DrawGlyphLists(IGFXFont* font) {
    auto* ours = dynamic_cast<CFont*>(font);
    // Set once for all batches, as they share one page. A font that is not a CFont puts null on
    // the stage.
    SetTexture(0, ours != nullptr ? ours->GetPage() : nullptr);
    const size_t quads = oGlyphLists.vertices.size() / GLYPH_QUAD_VERTICES;
    bool drawn = true;
    for (size_t first = 0; first < quads; first += GLYPH_QUADS_PER_BATCH) {
        // The last batch takes what is left: two and a half batches' worth of quads give two full
        // draws and one half full.
        const size_t count = std::min<size_t>(GLYPH_QUADS_PER_BATCH, quads - first);
        const int vertexCount = static_cast<int>(count * GLYPH_QUAD_VERTICES);
        const int indexCount = static_cast<int>(count * GLYPH_QUAD_INDICES);
        void* vertices = LockTempVertices(vertexCount, SCREEN_VERTEX_FORMAT, D3DPT_TRIANGLELIST);
        // Indices are locked only once the vertices are, so a null here covers the failure of
        // either lock.
        void* indices =
            vertices != nullptr ? LockTempIndices(indexCount, D3DFMT_INDEX16, D3DPT_TRIANGLELIST) : nullptr;
        if (indices == nullptr) {
            // Whatever was locked goes unlocked, so that no draw finds it so.
            DropTempBuffers();
            return false;
        }
        // Each batch gets a vertex lock of its own and the index values are copied unchanged, so
        // the lists must number the vertices of each batch from 0 again.
        std::memcpy(vertices, oGlyphLists.vertices.data() + first * GLYPH_QUAD_VERTICES,
                    static_cast<size_t>(vertexCount) * sizeof(SScreenVertex));
        std::memcpy(indices, oGlyphLists.indices.data() + first * GLYPH_QUAD_INDICES,
                    static_cast<size_t>(indexCount) * sizeof(uint16_t));
        // DrawTemp stands first so that it runs even after an earlier batch failed. It also lets
        // both buffers go, which readies them for the next batch's locks.
        drawn = DrawTemp() && drawn;
    }
    return drawn;
}
