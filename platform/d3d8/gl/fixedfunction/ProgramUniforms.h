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
    // PixelShift's value.
    float pixelShift;
};

// How far every position moves right and down. Direct3D samples a
// primitive at whole pixel coordinates, GL at pixel centres, half a pixel
// further on. The shift is that half pixel less one step of GL's sub-pixel
// grid: an edge at a whole coordinate then lies just before the centres of
// the row or column Direct3D gives it, never on them, so each primitive
// covers the pixels Direct3D's top-left rule gives it whichever way GL
// breaks ties. Texture coordinates are carried back over that step before
// they are sampled, so that textures are read where Direct3D reads them.
// Needs a current context.
float PixelShift();

// Needs the program in use.
void SetProgramUniforms(GLuint program, const SProgramKey& key, const SStateBlock& state,
                        const SDrawPlacement& placement);
