#include "game/mapgen/links/StripeEnds.h"

#include "base/Strings.h"
#include "base/TileConstants.h"
#include "game/mapgen/geometry/PointLists.h"
#include "game/mapgen/geometry/PolygonClipping.h"
#include "game/mapgen/geometry/Vec2.h"

namespace {

struct SEndArea {
    const std::vector<CVec2>& mapInner;
    // The patch's rectangle shrunk by half a tile: an end strictly inside it
    // lies too deep in the patch to be joined from outside.
    std::vector<CVec2> patchInner;
};

bool IsFreeEnd(const SEndArea& area, const CVec2& point) {
    return ClassifyPointInPolygonList(area.mapInner, point) != POINT_OUTSIDE &&
           ClassifyPointInPolygonList(area.patchInner, point) != POINT_INSIDE;
}

void CollectEnds(const SEndArea& area, const std::vector<SVectorStripeObject>& stripes, const CVec2& corner,
                 int indexOffset, std::vector<SRMLinkPoint>& ends) {
    for (size_t i = 0; i < stripes.size(); ++i) {
        const SVectorStripeObject& stripe = stripes[i];
        // A joined stripe leaves its end along the heading of its last two
        // control points, so a stripe without two has no end to offer.
        if (stripe.ControlPoints.size() < 2)
            continue;
        std::string descName = stripe.DescName;
        ToLower(descName);
        for (const bool atStart : {true, false}) {
            const CVec3& end = atStart ? stripe.ControlPoints.front() : stripe.ControlPoints.back();
            const CVec2 point = AddVec2({end.x, end.y}, corner);
            if (IsFreeEnd(area, point))
                ends.push_back({static_cast<int32_t>(i) + indexOffset, atStart, point, descName});
        }
    }
}

}  // namespace

void CollectStripeEnds(SRMPlacedPatch& patch, const SLoadMapInfo& patchMap, const CVec2& nodeCorner,
                       const std::vector<CVec2>& mapInnerPolygon, int riverOffset, int roadOffset) {
    const float width = static_cast<float>(patchMap.Terrain.tiles.GetSizeX()) * fMapCellSize;
    const float height = static_cast<float>(patchMap.Terrain.tiles.GetSizeY()) * fMapCellSize;
    const std::vector<CVec2> patchRect = {nodeCorner, AddVec2(nodeCorner, {0, height}),
                                          AddVec2(nodeCorner, {width, height}),
                                          AddVec2(nodeCorner, {width, 0})};
    SEndArea area = {mapInnerPolygon, {}};
    // A patch without area has no inside, so every end of it lies on its border.
    ClipPolygonToOffsetConvex(patchRect, patchRect, -fMapCellSize / 2, area.patchInner);
    CollectEnds(area, patchMap.Terrain.Rivers, nodeCorner, riverOffset, patch.RiverPoints);
    CollectEnds(area, patchMap.Terrain.Roads, nodeCorner, roadOffset, patch.RoadPoints);
}
