#pragma once
// One free end of a river or road of a placed patch, where a template-graph
// link may join it to another patch. The generator notes every such end when
// it adds the patch to the map; joining a link uses up one end on each side.

#include <cstdint>
#include <string>

#include "base/Vectors.h"

struct SRMLinkPoint {
    // The stripe's index in the map's Rivers or Roads once the patch's
    // stripes were added.
    int32_t StripeIndex = -1;
    // The stripe's first control point; false for its last.
    bool AtStart = true;
    CVec2 Pos = {0.0f, 0.0f};
    // The stripe's DescName in lower case.
    std::string DescName;
};
