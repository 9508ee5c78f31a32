#pragma once
// The GLSL 3.30 of a fixed-function program, written from its key.
//
// The vertex shader turns Direct3D's positions into GL's clip space:
// transformed vertices are pixels of the render target with the reciprocal
// of w, others go through the world-view and the projection matrices. Both
// take Direct3D's depth range of 0 to 1 to GL's -1 to 1, put Direct3D's top
// row at the top of the viewport and turn clip space upside down (flipY -1)
// when the target keeps its top row first. Lighting follows Direct3D's
// per-vertex formula in camera space, the viewer at the origin.
//
// Textures are read where Direct3D samples, which lies a step of GL's
// sub-pixel grid before GL's pixel centre (PixelShift in
// ProgramUniforms.h): a geometry shader carries a textured triangle's
// coordinates back over that step at its corners, so that each fragment
// reads them as they come; lines and points carry them back per fragment.
//
// The fragment shader runs the texture stages in order, each result
// saturated, adds the specular colour and applies the alpha test on the
// 0 to 255 scale of ALPHAREF.

#include <optional>
#include <string>

#include "platform/d3d8/gl/fixedfunction/ProgramKey.h"

std::string VertexShaderSource(const SProgramKey& key);
std::string FragmentShaderSource(const SProgramKey& key);
// Only for triangles that read a texture (SProgramKey::shiftAtCorners).
std::optional<std::string> GeometryShaderSource(const SProgramKey& key);
