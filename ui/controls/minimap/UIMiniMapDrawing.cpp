// The mini-map's direct drawing pass: the three layers over the map
// diamond, the markers in one batch and the outline of the ground that the
// camera shows, clipped to the map, with its shadow.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/KavioBinding.h"
#include "base/TileConstants.h"
#include "game/shell/IGameTimer.h"
#include "gfx/IGFX.h"
#include "gfx/IGFXTexture.h"
#include "outside/scene/IScene.h"
#include "outside/screens/IUIVisitor.h"
#include "ui/controls/minimap/UIMiniMap.h"
#include "ui/window/SaturatedInt.h"
#include "ui/window/TexelMaps.h"

namespace {

// The engine's presets for the map's layers and for its markers.
constexpr int LAYERS_RENDER_STATE_PRESET = 21;
constexpr int MARKERS_RENDER_STATE_PRESET = 18;

constexpr D3DCOLOR VERTEX_COLOR = 0xFFFFFFFF;
constexpr D3DCOLOR VERTEX_SPECULAR = 0xFF000000;

// Two triangles over four corners, for the layers and for each marker.
constexpr std::array<uint16_t, 6> LAYER_INDICES = {0, 1, 2, 0, 2, 3};
// The opposite winding to LAYER_INDICES. DrawMarkers writes its corners bottom left, top left, top
// right, bottom right, so 0, 2, 1 turns counter-clockwise on the screen.
constexpr std::array<uint16_t, 6> MARKER_INDICES = {0, 2, 1, 0, 3, 2};
constexpr int QUAD_CORNERS = 4;
// Indices of 16 bits reach no further corner.
constexpr size_t MARKERS_IN_BATCH = 65536 / QUAD_CORNERS;

// A vertex of the outline: position and colour.
struct SLineVertex {
    float x;
    float y;
    float z;
    D3DCOLOR color;
};
static_assert(sizeof(SLineVertex) == 16, "the device reads line vertices 16 bytes apart");
constexpr DWORD LINE_VERTEX_FORMAT = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// T is deduced from the value and sets the stride, so the argument must have exactly the element
// type of the locked buffer: an int put into a 16-bit index buffer would land four bytes apart.
// Neither the buffer nor the index is checked here; callers test the lock's result first.
template <class T>
void Put(void* buffer, size_t index, const T& value) {
    std::memcpy(static_cast<uint8_t*>(buffer) + index * sizeof(T), &value, sizeof(T));
}

SScreenVertex Corner(float x, float y, float u, float v) {
    return {x, y, 0.0f, VERTEX_COLOR, VERTEX_SPECULAR, u, v};
}

// The level-0 size of a picture; none for a picture of no size.
bool PictureSize(IGFXTexture* picture, float* width, float* height) {
    // On failure the two outputs are left untouched, so a caller may divide by them only after a
    // true result.
    if (picture == nullptr || picture->GetWidth(0) <= 0 || picture->GetHeight(0) <= 0)
        return false;
    *width = static_cast<float>(picture->GetWidth(0));
    *height = static_cast<float>(picture->GetHeight(0));
    return true;
}

// The piece of the segment from a to b inside 0 <= x <= width, 0 <= y <= height;
// false when none of it is.
bool ClipToMap(CVec2& a, CVec2& b, float width, float height) {
    // The segment is a + t * (b - a) with t from 0 to 1, and each edge narrows the range [enter,
    // leave]. For a = (-10, 5), b = (30, 5) on a map of 20 by 10, the left edge gives enter = -10
    // / -40 = 0.25 and the right edge leave = 30 / 40 = 0.75, so the piece runs from (0, 5) to
    // (20, 5).
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float toward[] = {-dx, dx, -dy, dy};
    const float room[] = {a.x, width - a.x, a.y, height - a.y};
    float enter = 0.0f;
    float leave = 1.0f;
    for (int edge = 0; edge < 4; ++edge) {
        // A segment parallel to this edge never crosses it, and dividing would be by zero. It is
        // either wholly outside or not limited by this edge; a segment of no length takes this
        // path for all four edges.
        if (toward[edge] == 0) {
            if (room[edge] < 0)
                return false;
            continue;
        }
        // A negative toward means that the segment comes in across this edge, so the crossing can
        // only raise enter; a positive one means that it goes out and can only lower leave. Once
        // the two would pass each other, nothing is left inside.
        const float reach = room[edge] / toward[edge];
        if (toward[edge] < 0) {
            if (reach > leave)
                return false;
            enter = std::max(enter, reach);
        } else {
            if (reach < enter)
                return false;
            leave = std::min(leave, reach);
        }
    }
    // Both new ends are measured from the old a, which the next line overwrites.
    const CVec2 start = a;
    a = {start.x + enter * dx, start.y + enter * dy};
    b = {start.x + leave * dx, start.y + leave * dy};
    return true;
}

}  // namespace

// Nothing is drawn here: the element is only handed to the visitor for later. The hidden flag is
// tested here and not again in Draw.
void CUIMiniMap::Visit(IUIVisitor* visitor) {
    IUIElement* element = GetElement();
    if (visitor != nullptr && element != nullptr && IsMapActive() && nVisibleFlag != VISIBLE_HIDDEN)
        visitor->DrawLater(element);
}

// Later passes cover earlier ones: layers, then markers, then the outline. TakeControlWidth comes
// first because all three passes place their points with MapToControl and oScreenRect.
void CUIMiniMap::Draw(IGFX* gfx) {
    auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    if (gfx == nullptr || timer == nullptr || !IsMapActive())
        return;
    const uint32_t now = timer->GetRealTime();
    TakeControlWidth();
    DrawLayers(gfx);
    DrawMarkers(gfx, now);
    DrawCameraOutline(gfx);
}

void CUIMiniMap::DrawLayers(IGFX* gfx) {
    const auto width = static_cast<float>(nMapWidth);
    const auto height = static_cast<float>(nMapHeight);
    // Map cells, in the order that LAYER_INDICES expects. All three layers share these corners and
    // differ only in texture coordinates.
    const std::array<CVec2, QUAD_CORNERS> corners = {{{0, height}, {0, 0}, {width, 0}, {width, height}}};
    std::array<CVec2, QUAD_CORNERS> points;
    for (int i = 0; i < QUAD_CORNERS; ++i)
        points[i] = MapToControl(corners[i].x, corners[i].y, true);

    enum ELayer { TERRAIN, FOG, OVERLAY };
    // Array order is drawing order, so the terrain must stay first, beneath the fog and the
    // overlay.
    const struct {
        ELayer layer;
        IGFXTexture* picture;
        bool filled;
    } layers[] = {{TERRAIN, pTerrainPicture, true},
                  {FOG, pFogPicture, oFogFill.picture},
                  {OVERLAY, pOverlayPicture, oOverlayFill.picture}};

    gfx->ApplyRenderStatePreset(LAYERS_RENDER_STATE_PRESET);
    for (const auto& [layer, picture, filled] : layers) {
        // Drawn untextured, the layer would hide the terrain under the
        // vertex colour; textured, it would show stray memory.
        if (picture != nullptr && !filled)
            continue;
        void* vertices = gfx->LockTempVertices(QUAD_CORNERS, SCREEN_VERTEX_FORMAT, D3DPT_TRIANGLELIST);
        void* indices =
            gfx->LockTempIndices(static_cast<int>(LAYER_INDICES.size()), D3DFMT_INDEX16, D3DPT_TRIANGLELIST);
        if (vertices == nullptr || indices == nullptr)
            continue;
        float pictureWidth = 0;
        float pictureHeight = 0;
        // The terrain's coordinates are just 0 or 1 and need no size. The other two layers divide
        // by the picture's size, so they count as textured only when PictureSize succeeds.
        const bool textured =
            layer == TERRAIN ? picture != nullptr : PictureSize(picture, &pictureWidth, &pictureHeight);
        for (int i = 0; i < QUAD_CORNERS; ++i) {
            const CVec2& map = corners[i];
            const CVec2& point = points[i];
            float u = 0;
            float v = 0;
            if (textured && layer == TERRAIN) {
                // The picture covers the diamond, its top edge at map y = H.
                u = map.x > 1 ? 1.0f : 0.0f;
                // Corners lie at 0 or at the full side, so comparing with 1 tells them apart on a
                // map more than one cell wide and high. With a height of 256, the corner at y = 0
                // gets v = 1 and the one at y = 256 gets v = 0.
                v = height - map.y > 1 ? 1.0f : 0.0f;
            } else if (textured && layer == FOG) {
                // One texel stands for one cell, so a picture larger than the map is used only in
                // part: 200 cells in a picture 256 wide end at u = 0.78125. The v axis is turned
                // over because UpdateWarFog puts map row 0 at the bottom.
                u = map.x / pictureWidth;
                v = (height - map.y) / pictureHeight;
            } else if (textured) {
                // The overlay is drawn in the control's own points, not in cells, so the
                // coordinates come from the point before the screen offset is added.
                u = point.x / pictureWidth + TEXEL_CENTRE / pictureWidth;
                v = point.y / pictureHeight + TEXEL_CENTRE / pictureHeight;
            }
            Put(vertices, i, Corner(point.x + oScreenRect.x1, point.y + oScreenRect.y1, u, v));
        }
        for (size_t i = 0; i < LAYER_INDICES.size(); ++i)
            Put(indices, i, LAYER_INDICES[i]);
        gfx->SetTexture(0, textured ? picture : nullptr);
        gfx->DrawTemp();
    }
}

void CUIMiniMap::DrawMarkers(IGFX* gfx, uint32_t now) {
    // Set before the early returns: DrawCameraOutline applies no preset of its own and draws under
    // this one even when there are no markers.
    gfx->ApplyRenderStatePreset(MARKERS_RENDER_STATE_PRESET);
    std::erase_if(vMarkers, [now](const SMiniMapMarker& marker) { return marker.HasExpired(now); });
    // Pointers into vMarkers, gathered only after the erasure above, which moves elements. The
    // list must not change again before the vertices are written.
    std::vector<const SMiniMapMarker*> drawn;
    for (const SMiniMapMarker& marker : vMarkers) {
        // Markers beyond 16384 are left out of the batch. The last one that fits has corners 65532
        // to 65535, the highest that a 16-bit index can name.
        if (marker.HasStarted(now) && marker.bVisible != 0 && drawn.size() < MARKERS_IN_BATCH)
            drawn.push_back(&marker);
    }
    if (drawn.empty())
        return;
    const auto count = static_cast<int>(drawn.size());
    void* vertices = gfx->LockTempVertices(QUAD_CORNERS * count, SCREEN_VERTEX_FORMAT, D3DPT_TRIANGLELIST);
    void* indices = gfx->LockTempIndices(static_cast<int>(MARKER_INDICES.size()) * count, D3DFMT_INDEX16,
                                         D3DPT_TRIANGLELIST);
    if (vertices == nullptr || indices == nullptr)
        return;
    for (int k = 0; k < count; ++k) {
        const SMiniMapMarker& marker = *drawn[k];
        // Marker positions are in world units, while MapToControl takes cells.
        const CVec2 centre =
            MapToControl(marker.position.x / fMapCellSize, marker.position.y / fMapCellSize, true);
        const float left = oScreenRect.x1 + centre.x;
        const float top = oScreenRect.y1 + centre.y;
        // The marker's rectangle is relative to its position. The offset is added before the
        // conversion, so the finished edges fall on whole pixels.
        const auto x1 = static_cast<float>(SaturatedInt(static_cast<float>(marker.Rect.x1) + left));
        const auto y1 = static_cast<float>(SaturatedInt(static_cast<float>(marker.Rect.y1) + top));
        const auto x2 = static_cast<float>(SaturatedInt(static_cast<float>(marker.Rect.x2) + left));
        const auto y2 = static_cast<float>(SaturatedInt(static_cast<float>(marker.Rect.y2) + top));
        const CTRect<float>& uv = marker.uv;
        const size_t first = static_cast<size_t>(k) * QUAD_CORNERS;
        Put(vertices, first, Corner(x1, y2, uv.x1, uv.y2));
        Put(vertices, first + 1, Corner(x1, y1, uv.x1, uv.y1));
        Put(vertices, first + 2, Corner(x2, y1, uv.x2, uv.y1));
        Put(vertices, first + 3, Corner(x2, y2, uv.x2, uv.y2));
        // Marker k owns vertices 4k to 4k + 3 and indices 6k to 6k + 5. For k = 2, indices 12 to
        // 17 hold 8, 10, 9, 8, 11, 10.
        for (size_t i = 0; i < MARKER_INDICES.size(); ++i)
            Put(indices, static_cast<size_t>(k) * MARKER_INDICES.size() + i,
                static_cast<uint16_t>(first + MARKER_INDICES[i]));
    }
    gfx->SetTexture(0, pMarkerTexture);
    gfx->DrawTemp();
}

void CUIMiniMap::DrawCameraOutline(IGFX* gfx) {
    // The lines take their colour from the vertices, so the marker texture must not stay set.
    gfx->SetTexture(0, nullptr);
    auto* scene = FindSingleton<IScene>(SINGLETON_SCENE);
    RECT screen = {};
    if (scene == nullptr || gfx->GetScreenRect(&screen) == nullptr)
        return;
    const auto left = static_cast<float>(screen.left);
    const auto top = static_cast<float>(screen.top);
    const auto right = static_cast<float>(screen.right);
    const auto bottom = static_cast<float>(screen.bottom);
    const std::array<CVec2, QUAD_CORNERS> screenCorners = {
        {{left, top}, {left, bottom}, {right, bottom}, {right, top}}};
    std::array<CVec2, QUAD_CORNERS> ground;
    for (int i = 0; i < QUAD_CORNERS; ++i) {
        CVec3 point = {};
        scene->GetGroundPoint(&point, screenCorners[i], GROUND_POINT_FLAGS_UI);
        ground[i] = {point.x / fMapCellSize, point.y / fMapCellSize};
    }
    // The left, bottom, right and top sides, each cut to the map.
    std::vector<CVec2> points;
    for (int i = 0; i < QUAD_CORNERS; ++i) {
        // Copies, because ClipToMap moves both ends and the next side needs the uncut corner.
        CVec2 from = ground[i];
        CVec2 to = ground[(i + 1) % QUAD_CORNERS];
        // Comparisons with NaN are false, so ClipToMap would accept such a side and return NaN
        // points.
        if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y))
            continue;
        if (!ClipToMap(from, to, static_cast<float>(nMapWidth), static_cast<float>(nMapHeight)))
            continue;
        // Cut sides need not meet any more, so each keeps its own pair of points for a line list.
        points.push_back(from);
        points.push_back(to);
    }
    if (points.empty())
        return;
    const auto count = static_cast<int>(points.size());
    // The shadow fills the first half and the outline the second, so the outline is drawn over its
    // shadow. Four surviving sides give count = 8: shadow vertices 0 to 7, outline vertices 8 to
    // 15.
    void* vertices = gfx->LockTempVertices(2 * count, LINE_VERTEX_FORMAT, D3DPT_LINELIST);
    if (vertices == nullptr)
        return;
    for (int i = 0; i < count; ++i) {
        const CVec2 point = MapToControl(points[i].x, points[i].y, true);
        const float x = point.x + oScreenRect.x1;
        const float y = point.y + oScreenRect.y1;
        Put(vertices, i, SLineVertex{x + 1, y + 1, 0.0f, nFrameShadowColor});
        Put(vertices, count + i, SLineVertex{x, y, 0.0f, nFrameColor});
    }
    gfx->DrawTemp();
}
