#pragma once
// A matrix a mesh animation multiplies into one bone after the bone's pose
// and its move: game code creates effectors by class identifier, attaches
// them to bones and feeds them their inputs; the mesh animation updates each
// attached effector with the current time before every computation.

#include <cstdint>

#include "base/RefCount.h"
#include "base/Vectors.h"

class IMatrixEffector : public IRefCount {
public:
    // Recomputes the matrix for the time in milliseconds; false asks the
    // mesh animation to detach the effector.
    virtual bool Update(uint32_t time) = 0;
    // `param` is not used by the module's effectors.
    virtual void SetStartTime(uint32_t time, int param) = 0;
    // The matrix as last computed; valid while the effector lives.
    virtual const CMatrix4* GetMatrix() = 0;

protected:
    ~IMatrixEffector() = default;
};
