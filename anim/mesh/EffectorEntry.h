#pragma once
// The effectors attached to one bone of a mesh animation, applied in list
// order after the bone's pose and move.

#include <cstdint>
#include <vector>

#include "anim/IMatrixEffector.h"
#include "base/RefCount.h"

struct SEffectorEntry {
    CRefPtr<IMatrixEffector> effector;
    // Chosen by the caller; any but -1 occurs at most once per bone.
    int32_t identifier = -1;
};

using CEffectorList = std::vector<SEffectorEntry>;
