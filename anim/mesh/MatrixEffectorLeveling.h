#pragma once
// The levelling effector: tilts a bone so that its Z axis follows the ground
// normal the game keeps feeding it. A new normal sets two angles, about X and
// about Y; the next update turns them into the rotation and the matrix. The
// angles are recomputed only when the normal, scaled by 127 and truncated,
// differs from the last one, so small jitter keeps the bone still.
//
// The turn is exact for a normal in the YZ or the XZ plane and close to it
// for others.
//
// Saved form: chunk 1 the matrix (64 bytes), chunk 2 the normal code, chunk 3
// the normal (12 bytes), chunk 4 the angle about X, chunk 5 the angle about
// Y, chunk 6 the last update time, chunk 7 the last change time, chunk 8 the
// rotation (16 bytes), chunk 9 the update count.

#include <cstdint>

#include "anim/IMatrixEffector.h"
#include "base/RefCount.h"
#include "base/Vectors.h"

constexpr int CLASS_ID_MATRIX_EFFECTOR_LEVELING = 0x10020034;

class CMatrixEffectorLeveling : public CTRefCount<IMatrixEffector> {
public:
    // Identity matrix, zero normal, angles 0; the code is one no normal
    // gives, so the first accepted normal always sets the angles.
    CMatrixEffectorLeveling();

    int Serialize(IStructureSaver* saver) override;

    // Never detaches.
    bool Update(uint32_t time) override;
    // Levelling has no start: ignored.
    void SetStartTime(uint32_t /*time*/, int /*param*/) override {}
    const CMatrix4* GetMatrix() override { return &oMatrix; }

    // The normal is expected to be of unit length; one with z <= 0 (or NaN)
    // is ignored whole. An accepted one restarts the update count.
    virtual void SetNormal(const CVec3& normal, uint32_t time);
    // The normal last accepted; the zero vector before any.
    virtual const CVec3* GetNormal() { return &oNormal; }

protected:
    void ClearContents() override;

private:
    CMatrix4 oMatrix;
    uint32_t nNormalCode;
    CVec3 oNormal;
    float fAngleX;
    float fAngleY;
    CQuat oRotation;
    // A float in saved games, so it stays one here.
    float fUpdateCount;
    uint32_t nLastUpdateTime;
    uint32_t nLastChangeTime;
};
