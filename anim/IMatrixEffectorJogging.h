#pragma once
// A rocking rotation from a start time: two cosine waves about the X axis
// and two about the Y axis (class 0x10020033).

#include "anim/IMatrixEffector.h"

constexpr int CLASS_ID_MATRIX_EFFECTOR_JOGGING = 0x10020033;

// Six values of one axis: periods in seconds, amplitudes in degrees, phases
// in radians.
struct SJoggingWaves {
    float period1 = 0.0f;
    float period2 = 0.0f;
    float amplitude1 = 0.0f;
    float amplitude2 = 0.0f;
    float phase1 = 0.0f;
    float phase2 = 0.0f;

    bool operator==(const SJoggingWaves&) const = default;
};

class IMatrixEffectorJogging : public IMatrixEffector {
public:
    // The waves about X, about Y, and a third group that is kept and saved
    // only, each in the field order of SJoggingWaves.
    virtual void SetUp(const float (&waves)[18]) = 0;

protected:
    ~IMatrixEffectorJogging() = default;
};
