#pragma once
// Plane geometry that the map's operations share with the minimap and image
// code: the tile under a point, where a point lies against a polygon, and
// the file suffix of a terrain texture's quality.

#include <string>
#include <vector>

#include "base/Vectors.h"
#include "game/map/editing/PointInPolygon.h"

// The tile (x, y) of a grid of size[0] by size[1] tiles of `tileSize` under
// the point; with fromFarEdge rows count from the far edge. True when the
// tile lies inside the grid; x and y are written in any case. Coordinates
// beyond the reach of an int, or not numbers, give a tile outside the grid.
bool PointToTile(const float point[2], int* x, int* y, const int size[2], float tileSize, bool fromFarEdge);
// Where the point lies against the polygon, by x and y only (a
// POINT_IN_POLYGON value). An empty polygon has everything outside it.
int ClassifyPointInPolygon(const std::vector<CVec3>& polygon, const CVec3& point);
// "_c.dds", "_l.dds" or "_h.dds" for the qualities 0, 1 and 2; "" for others.
std::string GetTerrainTextureSuffix(int quality);
