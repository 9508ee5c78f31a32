#pragma once
// Point lists of the generator: where a point lies against a polygon given
// as a list, and the thinning of a path or outline whose points crowd.

#include <vector>

#include "base/Vectors.h"
#include "game/map/editing/PointInPolygon.h"

// A POINT_IN_POLYGON value, by the rule of the map's ClassifyPointInPolygon.
int ClassifyPointInPolygonList(const std::vector<CVec2>& polygon, const CVec2& point);
// Drops every point whose squared distance to the last point kept is at most
// `limit`, moving the kept points to the front of [first, last); returns the
// new end, the caller erases the rest. Returns last when nothing is dropped.
// Outlines thin in the plane, paths over x, y and z by the same pass.
std::vector<CVec2>::iterator RemoveClosePoints(std::vector<CVec2>::iterator first,
                                               std::vector<CVec2>::iterator last, float limit);
std::vector<CVec3>::iterator RemoveNearDuplicates(std::vector<CVec3>::iterator first,
                                                  std::vector<CVec3>::iterator last, float limit);
