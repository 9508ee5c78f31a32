/*
 * Shows a texture as a diamond inside the control, in two stages. UpdateMapQuad turns the screen
 * rectangle and the configured colour into stored vertices and indices; Visit queues the control's
 * element for later drawing, and Draw copies the stored geometry into the engine's temporary
 * buffers. Neither Visit nor Draw works the geometry out again, so a changed rectangle or colour
 * shows only after another UpdateMapQuad.
 */
#include "ui/controls/objectives/UIObjMap.h"

#include <cstring>

#include "base/GlobalVar.h"
#include "gfx/IGFXTexture.h"
#include "outside/screens/IUIVisitor.h"

namespace {

constexpr const char* MAP_COLOR_VARIABLE = "Scene.Colors.ObjMap.InterMission.Color";
constexpr D3DCOLOR DEFAULT_MAP_COLOR = 0xFFFFFFFF;
constexpr D3DCOLOR MAP_SPECULAR = 0xFF000000;
// The engine's preset for flat textured pictures.
constexpr int MAP_RENDER_STATE_PRESET = 3;
// The diamond's corners stop short of the control's frame.
constexpr float TOP_BOTTOM_INSET = 3;
constexpr float SIDE_INSET = 5;

}  // namespace

void CUIObjMap::UpdateMapQuad() {
    const CTRect<float>& rect = oScreenRect;
    const float cx = rect.x1 + (rect.x2 - rect.x1) / 2;
    const float cy = rect.y1 + (rect.y2 - rect.y1) / 2;
    const auto colour =
        static_cast<D3DCOLOR>(GetGlobalVarInt(MAP_COLOR_VARIABLE, static_cast<int>(DEFAULT_MAP_COLOR)));
    // Top, right, bottom, left: a control of 200 by 100 at the origin gives (100, 3), (195, 50),
    // (100, 97) and (5, 50). The texture's upper left corner lands at the top.
    vVertices = {
        {cx, rect.y1 + TOP_BOTTOM_INSET, 0, colour, MAP_SPECULAR, 0, 0},
        {rect.x2 - SIDE_INSET, cy, 0, colour, MAP_SPECULAR, 1, 0},
        {cx, rect.y2 - TOP_BOTTOM_INSET, 0, colour, MAP_SPECULAR, 1, 1},
        {rect.x1 + SIDE_INSET, cy, 0, colour, MAP_SPECULAR, 0, 1},
    };
    // Two triangles share the edge from top to bottom and wind the same way.
    vIndices = {0, 2, 1, 0, 3, 2};
}

void CUIObjMap::Visit(IUIVisitor* visitor) {
    if (visitor == nullptr || !IsVisible())
        return;
    CSimpleWindow::Visit(visitor);
    if (IUIElement* element = GetElement())
        visitor->DrawLater(element);
    VisitChildren(visitor);
}

void CUIObjMap::Draw(IGFX* gfx) {
    if (gfx == nullptr || !pMapTexture)
        return;
    gfx->ApplyRenderStatePreset(MAP_RENDER_STATE_PRESET);
    gfx->SetTexture(0, pMapTexture);
    if (vVertices.empty() || vIndices.empty())
        return;
    void* vertices =
        gfx->LockTempVertices(static_cast<int>(vVertices.size()), SCREEN_VERTEX_FORMAT, D3DPT_TRIANGLELIST);
    // A failed lock skips the drawing for this call; the stored geometry stays for the next.
    if (vertices == nullptr)
        return;
    std::memcpy(vertices, vVertices.data(), vVertices.size() * sizeof(SScreenVertex));
    void* indices =
        gfx->LockTempIndices(static_cast<int>(vIndices.size()), D3DFMT_INDEX16, D3DPT_TRIANGLELIST);
    if (indices == nullptr)
        return;
    std::memcpy(indices, vIndices.data(), vIndices.size() * sizeof(uint16_t));
    gfx->DrawTemp();
}
