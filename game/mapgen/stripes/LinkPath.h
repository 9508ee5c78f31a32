#pragma once
// The path of a template-graph link, from which its road or river is made:
// the shortest turning path between the two ends, roughened so that it does
// not run in straight lines, with crowded points merged. The roughening
// draws from the random generator (singleton -3) as RoughenPolygon does,
// and nothing else here draws.

#include <vector>

#include "base/Vectors.h"

// The link's shape, as the graph link gives it.
struct SLinkShape {
    float Radius = 0;  // turning radius at both ends
    int Parts = 0;     // arc steps to a full turn
    float MinLength = 0;
    float Distance = 0;     // roughening margin
    float Disturbance = 0;  // largest push off a segment, in parts of its length
};

// Appends the link's path from the start's heading p→q to the end's; each
// end's path touches its heading at p (`...BaseAtP`) or at q. False when no
// turning path can be built or there is no random generator.
bool BuildLinkPath(const CVec2& startP, const CVec2& startQ, bool startBaseAtP, const CVec2& endP,
                   const CVec2& endQ, bool endBaseAtP, const SLinkShape& shape, std::vector<CVec2>& path);
