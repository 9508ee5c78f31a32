#pragma once
// How a sound starts itself on the engine: 2D at its volume and pan, or 3D
// at a position (in the sound library's axis order). Each answers the
// channel, or -1.

#include "base/Vectors.h"

class ISound;

class ISFXVisitor {
public:
    virtual int Visit2D(ISound* sound) = 0;
    virtual int Visit3D(ISound* sound, const CVec3* position) = 0;

protected:
    ~ISFXVisitor() = default;
};
