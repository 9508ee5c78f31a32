#pragma once
// The path of a link between two nodes: an arc on a turning circle at the
// start, a straight tangent, and an arc on a turning circle at the end, the
// shortest of the four choices of turning sides.

#include <vector>

#include "base/Vectors.h"
#include "game/mapgen/stripes/TurnCircles.h"

// One end of a link: the heading p→q out of its node, and its turning.
struct STurnEnd {
    CVec2 p{};
    CVec2 q{};
    float radius = 0;
    int parts = 0;         // arc steps to a full turn
    bool baseAtP = false;  // the path touches the heading at p, else at q
};

// Appends the path from `first`'s base along `first`, straight over to
// `second` and along `second` to its base. False, appending nothing, when
// the circles admit no tangent, a radius is 0 or less, or an arc's parts
// are refused by AppendArcPoints.
bool BuildTurnPath(const STurnCircle& first, const STurnCircle& second, int firstParts, int secondParts,
                   std::vector<CVec2>& path);
// Appends the shortest of the paths between the start's and the end's
// turning circles, tried as (right, right), (right, left), (left, right),
// (left, left); the earlier one on equal lengths. False when none is built.
bool BuildShortestTurnPath(const STurnEnd& start, const STurnEnd& end, std::vector<CVec2>& path);
