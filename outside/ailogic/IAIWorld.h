#pragma once
// What the interface screens' stand-in asks of the AI logic's stand-in, which
// has no map to take units from: the units a map would bring, and how far
// the game has run. Found on the AI logic by a run-time type check, across
// modules, so every module must agree on its type.

#include "base/RefCount.h"
#include "base/Vectors.h"

class __attribute__((visibility("default"))) IAIWorld {
public:
    // A new unit of the player standing at the position; the world holds it.
    virtual IRefCount* AddUnit(int player, const CVec2& position) = 0;
    // The segments the world has run.
    virtual int GetSegmentCount() const = 0;

protected:
    ~IAIWorld() = default;
};
