#include "game/map/heights/HeightGrid.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "base/TileConstants.h"

namespace {

constexpr float CELL = fMapCellSize;
// How far inside the last cell a point on or past the grid's far side reads.
constexpr float EDGE_INSET = 0.1f;
// The lit fraction below which no vertex gets darker, and the shade of a
// fully lit one.
constexpr float LIGHT_FLOOR = 0.6f;
constexpr double FULL_SHADE = 255.0;

// The height of vertex (c, r); c and r are not negative, and a grid of one
// vertex in a direction gives that vertex for its missing neighbour.
double HeightAt(const CAltitudeGrid& altitudes, int c, int r) {
    return altitudes(std::min(c, altitudes.GetSizeX() - 1), std::min(r, altitudes.GetSizeY() - 1)).Height;
}

bool IsOnGrid(const CAltitudeGrid& altitudes, int c, int r) {
    return c >= 0 && r >= 0 && c < altitudes.GetSizeX() && r < altitudes.GetSizeY();
}

CVec3 Cross(const CVec3& a, const CVec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// In double, so that a vector along an axis comes out as exactly 1 there.
CVec3 Normalized(const CVec3& v) {
    const double q = double{v.x} * v.x + double{v.y} * v.y + double{v.z} * v.z;
    if (std::fabs(q - 1.0) < 1e-12)
        return v;
    if (q < 1e-24)
        return {0.0f, 0.0f, 0.0f};
    const double length = std::sqrt(q);
    return {static_cast<float>(v.x / length), static_cast<float>(v.y / length),
            static_cast<float>(v.z / length)};
}

// The neighbours of a vertex, around it: their column and row offsets and
// where they lie in map units (rows go down the map as they grow).
struct SVertexNeighbour {
    int dc;
    int dr;
    float dx;
    float dy;
};
constexpr SVertexNeighbour VERTEX_NEIGHBOURS[] = {
    {-1, -1, -CELL, CELL},  // north-west
    {0, -1, 0.0f, CELL},    // north
    {1, 0, CELL, 0.0f},     // east
    {1, 1, CELL, -CELL},    // south-east
    {0, 1, 0.0f, -CELL},    // south
    {-1, 0, -CELL, 0.0f},   // west
};

}  // namespace

bool GetTerrainHeight(const CAltitudeGrid& altitudes, float x, float y, float* height) {
    *height = 0.0f;
    if (altitudes.IsEmpty())
        return true;
    const float maxX = static_cast<float>(altitudes.GetSizeX() - 1) * CELL;
    const float maxY = static_cast<float>(altitudes.GetSizeY() - 1) * CELL;
    // A coordinate that is no number would pass every clamp below and then
    // index nowhere.
    if (std::isnan(x))
        x = 0.0f;
    if (std::isnan(y))
        y = 0.0f;
    float gridY = maxY - y;
    if (x < 0)
        x = 0.0f;
    if (gridY < 0)
        gridY = 0.0f;
    if (x >= maxX)
        x = maxX - EDGE_INSET;
    if (gridY >= maxY)
        gridY = maxY - EDGE_INSET;
    const int c = static_cast<int>(x * (1.0f / CELL));
    const int r = static_cast<int>(gridY * (1.0f / CELL));
    const float dx = x - static_cast<float>(c) * CELL;
    const float dy = gridY - static_cast<float>(r) * CELL;

    // The triangle's vertices as (column, row); the first one is P0.
    const std::pair<int, int> first[3] = {{c, r}, {c, r + 1}, {c + 1, r}};
    const std::pair<int, int> second[3] = {{c + 1, r + 1}, {c, r + 1}, {c + 1, r}};
    const std::pair<int, int>* triangle = dx + dy <= CELL ? first : second;
    double px[3], py[3], pz[3];
    for (int i = 0; i < 3; ++i) {
        px[i] = triangle[i].first * static_cast<double>(CELL);
        py[i] = triangle[i].second * static_cast<double>(CELL);
        pz[i] = HeightAt(altitudes, triangle[i].first, triangle[i].second);
    }
    // The plane through the three, taken relative to P0 so that far corners
    // of a large map keep the precision of near ones.
    const double e1x = px[1] - px[0], e1y = py[1] - py[0], e1z = pz[1] - pz[0];
    const double e2x = px[2] - px[0], e2y = py[2] - py[0], e2z = pz[2] - pz[0];
    const double nx = e1y * e2z - e1z * e2y;
    const double ny = e1z * e2x - e1x * e2z;
    const double nz = e1x * e2y - e1y * e2x;
    *height = static_cast<float>(pz[0] - (nx * (x - px[0]) + ny * (gridY - py[0])) / nz);
    return true;
}

CVec3 GetAltitudeNormal(const CAltitudeGrid& altitudes, int column, int row) {
    if (!IsOnGrid(altitudes, column, row))
        return {0.0f, 0.0f, 0.0f};
    const float height = altitudes(column, row).Height;
    CVec3 edges[std::size(VERTEX_NEIGHBOURS)];
    for (size_t i = 0; i < std::size(VERTEX_NEIGHBOURS); ++i) {
        const SVertexNeighbour& n = VERTEX_NEIGHBOURS[i];
        const int c = column + n.dc;
        const int r = row + n.dr;
        const float neighbour = IsOnGrid(altitudes, c, r) ? altitudes(c, r).Height : height;
        edges[i] = {n.dx, n.dy, neighbour - height};
    }
    // Each pair of edges, taken the way round that points up.
    CVec3 sum{0.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < std::size(edges); ++i) {
        const CVec3 up = Cross(edges[(i + 1) % std::size(edges)], edges[i]);
        sum = {sum.x + up.x, sum.y + up.y, sum.z + up.z};
    }
    return Normalized(sum);
}

bool UpdateTerrainShades(CAltitudeGrid& altitudes, const SIntRect& vertices, const SSeasonLight& light) {
    int x1 = std::min(vertices.x1, vertices.x2);
    int x2 = std::max(vertices.x1, vertices.x2);
    int y1 = std::min(vertices.y1, vertices.y2);
    int y2 = std::max(vertices.y1, vertices.y2);
    if (x1 >= altitudes.GetSizeX() || y1 >= altitudes.GetSizeY() || x2 <= 0 || y2 <= 0)
        return true;
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, altitudes.GetSizeX());
    y2 = std::min(y2, altitudes.GetSizeY());
    const CVec3& toGround = light.Direction;
    for (int c = x1; c < x2; ++c) {
        for (int r = y1; r < y2; ++r) {
            const CVec3 n = GetAltitudeNormal(altitudes, c, r);
            if (n.x == 0 && n.y == 0 && n.z == 0)
                continue;
            float lit = -(n.x * toGround.x + n.y * toGround.y + n.z * toGround.z);
            if (lit > 1.0f)
                lit = 1.0f;
            // Written so that a light direction that is no number (it comes
            // from the settings) gives the floor too.
            if (!(lit > LIGHT_FLOOR))
                lit = LIGHT_FLOOR;
            altitudes(c, r).Shade = static_cast<uint8_t>(static_cast<int>(lit * FULL_SHADE));
        }
    }
    return true;
}

bool GetShadeRange(const CAltitudeGrid& altitudes, float* minimum, float* maximum) {
    if (altitudes.IsEmpty()) {
        *minimum = 0.0f;
        *maximum = 0.0f;
        return true;
    }
    *minimum = altitudes(0, 0).Shade;
    *maximum = *minimum;
    for (int r = 0; r < altitudes.GetSizeY(); ++r) {
        for (int c = 0; c < altitudes.GetSizeX(); ++c) {
            const float shade = altitudes(c, r).Shade;
            if (shade > *maximum)
                *maximum = shade;
            else if (shade < *minimum)
                *minimum = shade;
        }
    }
    return true;
}
