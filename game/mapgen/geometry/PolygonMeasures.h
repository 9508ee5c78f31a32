#pragma once
// Measures of the generator's polygons: where a point lies against an edge,
// the signed area and its orientation, the signed distance from a point to
// an outline and the bounding box. A polygon is an ordered list of points,
// closed implicitly, with y growing upward.

#include <vector>

#include "base/Vectors.h"

// Where a point P lies against the directed edge S→E.
enum POINT_EDGE_CLASS {
    EDGE_LEFT = 1,
    EDGE_RIGHT = 2,
    // On the line, farther from S than E.
    EDGE_BEYOND = 3,
    // On the line, on the far side of S from E.
    EDGE_BEHIND = 4,
    EDGE_BETWEEN = 5,
    EDGE_ORIGIN = 6,
    EDGE_DESTINATION = 7,
};

// The sense in which a polygon runs; the interior lies left of each edge of
// a counter-clockwise polygon.
enum POLYGON_ORIENTATION {
    ORIENTATION_CLOCKWISE = 1,
    ORIENTATION_COUNTER_CLOCKWISE = 2,
    // Fewer than three points, or no area.
    ORIENTATION_NONE = 3,
};

struct SPolygonBounds {
    float minX = 0;
    float minY = 0;
    float maxX = 0;
    float maxY = 0;
};

// A POINT_EDGE_CLASS value.
int ClassifyPointToEdge(const CVec2& s, const CVec2& e, const CVec2& p);
// Positive for a counter-clockwise polygon; 0 for fewer than three points.
float GetPolygonArea(const std::vector<CVec2>& polygon);
// A POLYGON_ORIENTATION value.
int GetPolygonOrientation(const std::vector<CVec2>& polygon);
// Whether p lies on the edge u→w, its ends included.
bool IsPointOnPolygonEdge(const CVec2& u, const CVec2& w, const CVec2& p);
// The distance from p to the edge u→w as the outline's distance counts it:
// to u, or along the perpendicular when its foot falls inside the edge.
double DistanceToPolygonEdge(const CVec2& u, const CVec2& w, const CVec2& p);
// The distance from the point to the outline, positive inside and negative
// outside; 0 on the outline and for an empty polygon.
float SignedDistanceToPolygon(const std::vector<CVec2>& polygon, const CVec2& p);
// All zero for an empty polygon.
SPolygonBounds GetPolygonBounds(const std::vector<CVec2>& polygon);
