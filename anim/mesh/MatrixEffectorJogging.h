#pragma once
// The rocking effector: from its start time on, its matrix turns a bone about
// X by the sum of two cosine waves, then about Y by two more. The game sets
// the waves and the start time once; every update of a mesh animation
// recomputes the matrix for the time it is given. A third group of waves and
// a spare word are only kept and carried through saved games.
//
// Saved form: chunk 1 the matrix (64 bytes), chunk 2 the start time, chunk 3
// the spare word, chunks 4, 5 and 6 the waves about X, about Y and the third
// group, each holding chunks 1 to 6 in the field order of SJoggingWaves.

#include <cstdint>

#include "anim/IMatrixEffectorJogging.h"
#include "base/RefCount.h"
#include "base/Vectors.h"

class CMatrixEffectorJogging : public CTRefCount<IMatrixEffectorJogging> {
public:
    // Identity matrix, start time 0, all waves 0.
    CMatrixEffectorJogging();

    int Serialize(IStructureSaver* saver) override;

    // Before the start time the matrix keeps its last value; never detaches.
    bool Update(uint32_t time) override;
    void SetStartTime(uint32_t time, int param) override;
    const CMatrix4* GetMatrix() override { return &oMatrix; }
    void SetUp(const float (&waves)[18]) override;

protected:
    void ClearContents() override;

private:
    CMatrix4 oMatrix;
    uint32_t nStartTime = 0;
    uint32_t nSpare = 0;
    SJoggingWaves oWavesX;
    SJoggingWaves oWavesY;
    SJoggingWaves oWaves3;
};
