#pragma once
// What sprite and mesh animations share: a clock driven by the caller's
// times, a choice among the animations of their file, and a drawing visitor
// that receives what to draw.

#include <cstdint>

#include "base/RefCount.h"

class IAnimationVisitor;

// An animation's clock.
struct SAnimationTime {
    // The time given to the last Update or Start; 0 means none yet.
    uint32_t lastUpdateTime = 0;
    // The animation time run so far.
    int32_t elapsedTime = 0;
    float speed = 1.0f;
    // The part of a time step not yet added to the elapsed time.
    float fraction = 0.0f;

    bool operator==(const SAnimationTime&) const = default;
};

class IAnimation : public IRefCount {
public:
    // Hands what is to be drawn to the visitor; answers what the visitor
    // answered.
    virtual int Visit(IAnimationVisitor* visitor) = 0;
    // Advances the clock to the caller's time.
    virtual void Update(uint32_t time) = 0;
    // Restarts the clock at the caller's time; the speed stays.
    virtual void Start(uint32_t time) = 0;
    virtual void SetSpeed(float speed) = 0;
    // Selects the animation of that number in the file; false when it names
    // none that can play.
    virtual bool SetAnimation(int animation) = 0;
    virtual int GetAnimation() = 0;
    // The animation time the animation of that number takes.
    virtual int GetLength(int animation) = 0;

protected:
    ~IAnimation() = default;
};
