#include "outside/screens/UIDrawingVisitor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "gfx/IGFXText.h"
#include "gfx/IGFXTexture.h"
#include "platform/d3d8/Constants.h"

namespace {

constexpr int QUAD_CORNERS = 4;
// The corners go bottom left, top left, bottom right, top right, and the two
// triangles turn anticlockwise on the screen, as the engine's quads do: the
// program culls clockwise faces.
constexpr uint16_t QUAD_INDICES[] = {2, 1, 0, 1, 2, 3};
constexpr int QUAD_INDEX_COUNT = static_cast<int>(std::size(QUAD_INDICES));
// 16-bit indices number this many quads' corners; more draw in batches.
constexpr int QUADS_PER_BATCH = 65536 / QUAD_CORNERS;
// The engine's text preset: texture times diffuse colour, blended by alpha.
constexpr int QUADS_RENDER_STATE_PRESET = 3;
// Specular alpha alone lights nothing, so it does not turn specular on.
constexpr D3DCOLOR SPECULAR_COLOUR_BITS = 0x00FFFFFF;
// Far beyond any screen, and small enough that the engine's widths of a text
// rectangle stay in range.
constexpr float PIXEL_LIMIT = 1 << 28;

void WriteQuad(const SDrawRect& rect, int quad, BYTE* vertices, BYTE* indices) {
    const SScreenVertex corners[QUAD_CORNERS] = {
        {rect.left, rect.bottom, rect.z, rect.diffuse, rect.specular, rect.u1, rect.v2},
        {rect.left, rect.top, rect.z, rect.diffuse, rect.specular, rect.u1, rect.v1},
        {rect.right, rect.bottom, rect.z, rect.diffuse, rect.specular, rect.u2, rect.v2},
        {rect.right, rect.top, rect.z, rect.diffuse, rect.specular, rect.u2, rect.v1},
    };
    std::memcpy(vertices + sizeof(corners) * quad, corners, sizeof(corners));
    uint16_t numbers[QUAD_INDEX_COUNT];
    for (int i = 0; i < QUAD_INDEX_COUNT; ++i)
        numbers[i] = static_cast<uint16_t>(QUAD_INDICES[i] + QUAD_CORNERS * quad);
    std::memcpy(indices + sizeof(numbers) * quad, numbers, sizeof(numbers));
}

LONG TruncatedPixel(float value) {
    if (std::isnan(value))
        return 0;
    return static_cast<LONG>(std::clamp(value, -PIXEL_LIMIT, PIXEL_LIMIT));
}

}  // namespace

CUIDrawingVisitor::CUIDrawingVisitor(IGFX* gfx) : pGFX(gfx) {}

// Windows pass one mode for every quad; the preset above serves it.
void CUIDrawingVisitor::DrawRects(IGFXTexture* texture, int /*mode*/, const SDrawRect* rects, int count) {
    if (rects == nullptr || count <= 0)
        return;
    pGFX->SetTexture(0, texture);
    pGFX->ApplyRenderStatePreset(QUADS_RENDER_STATE_PRESET);
    for (int first = 0; first < count; first += QUADS_PER_BATCH)
        DrawQuads(rects + first, std::min(QUADS_PER_BATCH, count - first));
}

void CUIDrawingVisitor::DrawQuads(const SDrawRect* rects, int count) {
    auto* vertices = static_cast<BYTE*>(
        pGFX->LockTempVertices(count * QUAD_CORNERS, SCREEN_VERTEX_FORMAT, D3DPT_TRIANGLELIST));
    if (vertices == nullptr)
        return;
    auto* indices = static_cast<BYTE*>(
        pGFX->LockTempIndices(count * QUAD_INDEX_COUNT, D3DFMT_INDEX16, D3DPT_TRIANGLELIST));
    if (indices == nullptr)
        return;
    D3DCOLOR specular = 0;
    for (int i = 0; i < count; ++i) {
        WriteQuad(rects[i], i, vertices, indices);
        specular |= rects[i].specular;
    }
    const bool lit = (specular & SPECULAR_COLOUR_BITS) != 0;
    if (lit)
        pGFX->SetSpecular(true);
    pGFX->DrawTemp();
    if (lit)
        pGFX->SetSpecular(false);
}

void CUIDrawingVisitor::DrawText(IGFXText* text, const CTRect<float>* rect, int verticalOffset, DWORD colour,
                                 int flags) {
    if (text == nullptr || rect == nullptr)
        return;
    // Windows that lay out their own text (the scroll text box, the medals)
    // pass 0: the colour they gave the text stays.
    if (colour != 0)
        text->SetColor(colour);
    const RECT pixels = {TruncatedPixel(rect->x1), TruncatedPixel(rect->y1), TruncatedPixel(rect->x2),
                         TruncatedPixel(rect->y2)};
    pGFX->DrawText(text, pixels, verticalOffset, flags);
}

void CUIDrawingVisitor::DrawLater(IUIElement* element) {
    if (element != nullptr)
        vLateElements.emplace_back(element);
}

// An element that asks again while it draws waits for the next pass.
void CUIDrawingVisitor::DrawLateElements() {
    std::vector<CRefPtr<IUIElement>> elements;
    elements.swap(vLateElements);
    for (const CRefPtr<IUIElement>& element : elements)
        element->Draw(pGFX);
}
