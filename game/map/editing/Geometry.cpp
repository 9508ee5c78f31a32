#include "game/map/editing/Geometry.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr int64_t INT_LOWEST = std::numeric_limits<int>::min();
constexpr int64_t INT_HIGHEST = std::numeric_limits<int>::max();

// The tile index of one coordinate: the integer part of the scaled value,
// one lower for negative coordinates. Points come from map files and
// templates, so a value past the range of int saturates and one that is not
// a number lands before the first tile instead of being converted blindly.
int64_t TileIndex(float coordinate, float inverseTileSize) {
    const float scaled = coordinate >= 0 ? coordinate * inverseTileSize : coordinate * inverseTileSize - 1;
    if (scaled != scaled)
        return -1;
    if (scaled >= static_cast<float>(INT_HIGHEST))
        return INT_HIGHEST;
    if (scaled <= static_cast<float>(INT_LOWEST))
        return INT_LOWEST;
    return static_cast<int64_t>(scaled);
}

int ToInt(int64_t value) { return static_cast<int>(std::clamp(value, INT_LOWEST, INT_HIGHEST)); }

}  // namespace

bool PointToTile(const float point[2], int* x, int* y, const int size[2], float tileSize, bool fromFarEdge) {
    const float inverseTileSize = 1 / tileSize;
    const int64_t tileX = TileIndex(point[0], inverseTileSize);
    int64_t tileY = TileIndex(point[1], inverseTileSize);
    if (fromFarEdge)
        tileY = size[1] - tileY - 1;
    *x = ToInt(tileX);
    *y = ToInt(tileY);
    return tileX >= 0 && tileX < size[0] && tileY >= 0 && tileY < size[1];
}

int ClassifyPointInPolygon(const std::vector<CVec3>& polygon, const CVec3& point) {
    return ClassifyPointAgainstPolygon(polygon, point);
}

std::string GetTerrainTextureSuffix(int quality) {
    switch (quality) {
        case 0:
            return "_c.dds";
        case 1:
            return "_l.dds";
        case 2:
            return "_h.dds";
        default:
            return "";
    }
}
