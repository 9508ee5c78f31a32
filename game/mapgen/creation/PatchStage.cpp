#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "game/map/files/MapFiles.h"
#include "game/mapgen/creation/Stages.h"
#include "game/mapgen/links/StripeEnds.h"
#include "game/mapgen/records/RecordLoader.h"

namespace {

constexpr const char* CONTAINER_ELEMENT = "Container";
constexpr int TILES_PER_PATCH = 16;
constexpr ChunkID PATCH_MAP_CHUNK = 1;
// Node corners and patch sizes come from files. Beyond the largest map's
// reach they are damage, refused before the tile arithmetic below could
// leave the range of int.
constexpr int MAX_NODE_REACH = 2 * TILES_PER_PATCH * MAX_MAP_PATCHES;

bool IsWithinReach(const SIntRect& rect) {
    return std::ranges::all_of(std::initializer_list<int>{rect.x1, rect.y1, rect.x2, rect.y2},
                               [](int v) { return v >= -MAX_NODE_REACH && v <= MAX_NODE_REACH; });
}

bool IsPatchSize(const SIntPoint& size) {
    return size.x >= 1 && size.x <= MAX_MAP_PATCHES && size.y >= 1 && size.y <= MAX_MAP_PATCHES;
}

// A quarter turn of the map: x' = x·c − y·s, y' = x·s + y·c.
struct STurn {
    float c;
    float s;
};

STurn TurnOf(int angle) {
    constexpr STurn TURNS[] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    return TURNS[angle];
}

// A point of the template's frame, turned about the frame's centre `from`
// onto the turned map's centre `to`. The two differ only when the map is
// not square and the turn is a quarter one, which swaps its sides.
CVec2 TurnOnto(float x, float y, const CVec2& from, const CVec2& to, const STurn& turn) {
    const float u = x - from.x;
    const float v = y - from.y;
    return {to.x + u * turn.c - v * turn.s, to.y + u * turn.s + v * turn.c};
}

// The tile grid's centre of a map of that many tiles.
CVec2 GridCentre(int tilesX, int tilesY) {
    return {static_cast<float>(tilesX - 1) / 2.0f, static_cast<float>(tilesY - 1) / 2.0f};
}

// The start points of the map's sides, turned about the map's centre.
void TurnAppearPoints(SRandomMapBuild& build, const SIntPoint& templateTiles, const STurn& turn) {
    const auto centre = [](int tilesX, int tilesY) {
        return CVec2{32.0f * static_cast<float>(tilesX) - 0.5f, 32.0f * static_cast<float>(tilesY) - 0.5f};
    };
    const CVec2 from = centre(templateTiles.x, templateTiles.y);
    const CVec2 to = centre(build.TilesX(), build.TilesY());
    for (SUnitCreationInfo& side : build.oMap.UnitCreations.Units)
        for (CVec3& point : side.Aviation.AppearPoints) {
            const CVec2 turned = TurnOnto(point.x, point.y, from, to, turn);
            point.x = turned.x;
            point.y = turned.y;
        }
}

// A node's tile rectangle of the template, turned onto the map's tile grid.
SIntRect TurnRect(const SIntRect& rect, const CVec2& from, const CVec2& to, const STurn& turn) {
    const CVec2 first = TurnOnto(static_cast<float>(rect.x1), static_cast<float>(rect.y1), from, to, turn);
    const CVec2 last =
        TurnOnto(static_cast<float>(rect.x2 - 1), static_cast<float>(rect.y2 - 1), from, to, turn);
    const int x1 = static_cast<int>(first.x);
    const int y1 = static_cast<int>(first.y);
    const int x2 = static_cast<int>(last.x);
    const int y2 = static_cast<int>(last.y);
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
}

bool IsZero(const CVec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// The map takes each camera anchor it still lacks from the patch, moved by
// the patch's world offset.
void TakeCameraAnchors(CMapInfo& map, const SLoadMapInfo& patch, const CVec2& corner) {
    const auto moved = [&](const CVec3& anchor) {
        return CVec3{anchor.x + corner.x, anchor.y + corner.y, anchor.z};
    };
    for (size_t k = 0; k < map.PlayerCameraAnchors.size() && k < patch.PlayerCameraAnchors.size(); ++k)
        if (IsZero(map.PlayerCameraAnchors[k]) && !IsZero(patch.PlayerCameraAnchors[k]))
            map.PlayerCameraAnchors[k] = moved(patch.PlayerCameraAnchors[k]);
    if (IsZero(map.CameraAnchor) && !IsZero(patch.CameraAnchor))
        map.CameraAnchor = moved(patch.CameraAnchor);
}

// Places one of the container's patches for the direction in the node's
// turned rectangle. False when the container offers none, the patch's size
// is damaged, the rectangle is smaller than the patch, or the patch does not
// fit the map.
bool PlaceNodePatch(SRandomMapBuild& build, const SRMGraphNode& node, const SIntRect& rect, int angle) {
    bool added = false;
    SRMContainer& container = build.oContainers.Get(node.Container, added);
    if (added)
        LoadRMRecord(node.Container, "", false, 0, CONTAINER_ELEMENT, container);
    std::vector<int32_t> offered;
    if (container.GetPatchesByPlace(angle, build.pMission->SettingName, &offered) == 0)
        return ReportMapFailure("the container \"" + node.Container + "\" offers no patch for the angle");
    const int chosen = offered[static_cast<size_t>(build.Random(static_cast<int>(offered.size())))];
    SRMPlacedPatch& placed = build.vPatches.emplace_back(container.Patches[static_cast<size_t>(chosen)]);
    if (!IsPatchSize(placed.Size))
        return ReportMapFailure("the patch \"" + placed.FileName + "\" has a size no map has");
    const int freeX = rect.x2 - rect.x1 + 1 - TILES_PER_PATCH * placed.Size.x;
    const int freeY = rect.y2 - rect.y1 + 1 - TILES_PER_PATCH * placed.Size.y;
    if (freeX <= 0 || freeY <= 0)
        return ReportMapFailure("the patch \"" + placed.FileName + "\" does not fit its node");
    placed.x = rect.x1 + build.Random(freeX);
    placed.y = rect.y1 + build.Random(freeY);
    const int layoutNode =
        build.oLayout.AddNode({placed.x, placed.y, placed.x + TILES_PER_PATCH * placed.Size.x,
                               placed.y + TILES_PER_PATCH * placed.Size.y});
    CMapInfo patch;
    if (!LoadMapInfo(placed.FileName, PACKED_MAP_EXTENSION, PATCH_MAP_CHUNK, &patch, nullptr))
        return ReportMapFailure("the patch map \"" + placed.FileName + "\" does not load");
    patch.ChooseFrameIndices();
    CMapInfo& map = build.oMap;
    if (!map.AddPatch(placed.x, placed.y, patch))
        return ReportMapFailure("the patch \"" + placed.FileName + "\" does not fit the map");
    const CVec2 corner = build.oLayout.GetNodeOutline(layoutNode)[0];
    TakeCameraAnchors(map, patch, corner);
    const int riverOffset =
        static_cast<int>(map.Terrain.Rivers.size()) - static_cast<int>(patch.Terrain.Rivers.size());
    const int roadOffset =
        static_cast<int>(map.Terrain.Roads.size()) - static_cast<int>(patch.Terrain.Roads.size());
    CollectStripeEnds(placed, patch, corner, build.vInnerPolygon, riverOffset, roadOffset);
    return true;
}

}  // namespace

bool AddTemplatePatches(SRandomMapBuild& build) {
    const STurn turn = TurnOf(build.nTurn);
    const SIntPoint tiles = {TILES_PER_PATCH * build.oTemplate.Size.x,
                             TILES_PER_PATCH * build.oTemplate.Size.y};
    TurnAppearPoints(build, tiles, turn);
    const CVec2 from = GridCentre(tiles.x, tiles.y);
    const CVec2 to = GridCentre(build.TilesX(), build.TilesY());
    for (const SRMGraphNode& node : build.oGraph.Nodes) {
        if (!IsWithinReach(node.Rect))
            return ReportMapFailure("a node of the graph lies far outside the map");
        if (!PlaceNodePatch(build, node, TurnRect(node.Rect, from, to, turn), build.nTurn))
            return false;
    }
    CMapInfo& map = build.oMap;
    if (!map.PlayerCameraAnchors.empty() && IsZero(map.PlayerCameraAnchors[0]))
        map.PlayerCameraAnchors[0] = map.CameraAnchor;
    return true;
}
