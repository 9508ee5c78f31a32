#pragma once
// Hands the values of the device's state to a fixed-function program's
// uniforms: the matrices, the texture factor, the alpha reference, the
// lights (moved into camera space) and the material.

#include <epoxy/gl.h>

#include "platform/d3d8/gl/device/StateBlock.h"
#include "platform/d3d8/gl/fixedfunction/ProgramKey.h"

// Where the draw lands, beside the state.
struct SDrawPlacement {
    // The viewport's left, top, width and height in pixels.
    float viewport[4];
    // -1 when the target keeps Direct3D's top row at GL's row 0.
    float flipY;
    // See pixelShift in the vertex shader.
    float pixelShift;
};

// Needs the program in use.
void SetProgramUniforms(GLuint program, const SProgramKey& key, const SStateBlock& state,
                        const SDrawPlacement& placement);
