#pragma once
// A sprite animation or a complex sprite shown for one object on screen: the
// frame to draw around the object's position, chosen by time, viewing
// direction and scale, and the hit tests against it. Made by the animation
// manager and saved with a saved game.

#include "anim/IAnimation.h"
#include "anim/SpriteFrame.h"
#include "base/Rect.h"
#include "base/Vectors.h"

class ISpriteAnimation : public IAnimation {
public:
    // An angle where 65536 is a full turn; only the low 16 bits count.
    virtual void SetDirection(unsigned int direction) = 0;
    virtual void SetScale(float scale) = 0;
    // The frame to draw now; valid until the object changes it or goes.
    virtual const SSpriteFrame* GetFrame() = 0;
    virtual float GetAnimationFactor() = 0;
    // A fixed frame (-1 to play by time), or a complex sprite's shown sprite.
    virtual void SetFrameIndex(int index) = 0;
    virtual int GetFrameIndex() = 0;
    // Whether the frame's centre, drawn at `position`, lies in `rectangle`
    // (edges included).
    virtual bool IsCenterInRect(const CVec2& position, const CTRect<float>& rectangle) = 0;
    // Whether `point` hits the frame drawn at `position`; on a hit, `offset`
    // (when given) becomes position - point.
    virtual bool HitTest(const CVec2& position, const CVec2& point, CVec2* offset) = 0;
    // The clock; valid while the object lives.
    virtual const SAnimationTime* GetTime() = 0;
    virtual const SAnimationTime* SetTime(const SAnimationTime& time) = 0;

protected:
    ~ISpriteAnimation() = default;
};
