/*
 * Builds a link's path in three steps: a shortest turning path, a roughening of its segments and a
 * merging of crowded points. Either of the first two can fail and ends the work.
 */
#include "game/mapgen/stripes/LinkPath.h"

#include "base/TileConstants.h"
#include "game/mapgen/geometry/PointLists.h"
#include "game/mapgen/geometry/RoughenPolygon.h"
#include "game/mapgen/stripes/TurnPaths.h"

namespace {

constexpr int LINK_ROUGHEN_PASSES = 10;
constexpr float LONGEST_SEGMENT = fMapCellSize * 512;
constexpr float NEAR_DUPLICATE = 2.0f;

}  // namespace

bool BuildLinkPath(const CVec2& startP, const CVec2& startQ, bool startBaseAtP, const CVec2& endP,
                   const CVec2& endQ, bool endBaseAtP, const SLinkShape& shape, std::vector<CVec2>& path) {
    const STurnEnd start = {startP, startQ, shape.Radius, shape.Parts, startBaseAtP};
    const STurnEnd end = {endP, endQ, shape.Radius, shape.Parts, endBaseAtP};
    if (!BuildShortestTurnPath(start, end, path))
        return false;
    // Reads and writes the same list. On failure `path` has already been through the turning step,
    // so callers must go by the result.
    if (!RoughenPolygon(path, LINK_ROUGHEN_PASSES, shape.Distance, {0, shape.Disturbance}, path,
                        shape.MinLength, LONGEST_SEGMENT, false))
        return false;
    // Comes last so that close points left by the roughening are merged too.
    path.erase(RemoveClosePoints(path.begin(), path.end(), NEAR_DUPLICATE), path.end());
    return true;
}
