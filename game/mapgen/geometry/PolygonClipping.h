#pragma once
// Cutting the generator's polygons by lines: a split into the parts left and
// right of a line, and the clipping of a polygon to a convex polygon, whose
// edges may first be moved outward or inward. Outputs are polygons in the
// same form as their input, closed implicitly.

#include <vector>

#include "base/Vectors.h"

// Splits the polygon by the line through a and b into the part left of a→b
// and the part right of it; a point on the line goes to both. Either output
// may be null; neither may be the polygon itself. True.
bool SplitPolygonByLine(const std::vector<CVec2>& polygon, const CVec2& a, const CVec2& b,
                        std::vector<CVec2>* left, std::vector<CVec2>* right);
// The part of the polygon inside the clip polygon, which must be convex, in
// either sense. A clip polygon of fewer than two points or of no area gives
// a copy of the polygon. Output may be the polygon or the clip polygon. True.
bool ClipPolygonToConvex(const std::vector<CVec2>& polygon, const std::vector<CVec2>& clip,
                         std::vector<CVec2>& output);
// As ClipPolygonToConvex, with every edge line of the clip polygon moved away
// from its interior by the distance (inward when negative). A clip polygon
// of fewer than three points or of no area empties the output and gives
// false. Output may be the polygon or the clip polygon.
bool ClipPolygonToOffsetConvex(const std::vector<CVec2>& polygon, const std::vector<CVec2>& clip,
                               float distance, std::vector<CVec2>& output);
