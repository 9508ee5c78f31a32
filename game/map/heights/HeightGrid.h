#pragma once
// Reading the terrain's altitude grid: the height at any map point, the
// normal at a vertex, and the shades that the season's sun gives the
// vertices, with their range.
//
// Vertices lie fMapCellSize apart and their rows count from the far edge of
// the map: vertex (column c, row r) of a grid of size y rows stands at map
// x = c * fMapCellSize, y = (size y - 1 - r) * fMapCellSize. Each cell is
// split into two triangles along its diagonal from (c, r + 1) to (c + 1, r),
// and a height is read off the plane of the triangle under the point.

#include "base/Array2D.h"
#include "base/IntRect.h"
#include "base/Vectors.h"
#include "game/map/info/MapInfo.h"
#include "game/map/terrain/TerrainInfo.h"

using CAltitudeGrid = CTArray2D<SAltitude>;

// The height at map point (x, y); a point off the map reads the nearest
// edge, and a coordinate that is not a number reads as 0. An empty grid
// reads 0; a grid of one vertex in a direction reads that vertex along it.
// Always true.
bool GetTerrainHeight(const CAltitudeGrid& altitudes, float x, float y, float* height);
// The unit normal at the vertex from the six triangles around it (a
// neighbour off the grid counts at the vertex's own height); (0, 0, 0) for a
// vertex off the grid.
CVec3 GetAltitudeNormal(const CAltitudeGrid& altitudes, int column, int row);
// The Shade of every vertex of the rectangle (in vertices, corners in any
// order, clipped to the grid) from the light's direction: 255 times the
// cosine between the normal and the way towards the light, and 153 wherever
// that cosine is 0.6 or less, ground turned away included. Always true.
bool UpdateTerrainShades(CAltitudeGrid& altitudes, const SIntRect& vertices, const SSeasonLight& light);
// The lowest and highest Shade of the grid; both 0 for an empty grid.
// Always true.
bool GetShadeRange(const CAltitudeGrid& altitudes, float* minimum, float* maximum);
