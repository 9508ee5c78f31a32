#pragma once
// Implemented by the modules that draw animations: an animation's Visit
// hands them what to draw and passes their answer back unchanged. The
// records are valid for the duration of the call.

#include "anim/SpriteFrame.h"
#include "anim/files/SpritesPack.h"

class IAnimationVisitor {
public:
    virtual int VisitComplexSprite(const SSpritesPack::SSprite* sprite) = 0;
    virtual int VisitSprite(const SSpriteFrame* frame) = 0;

protected:
    ~IAnimationVisitor() = default;
};
