#pragma once
// For tests: what a level of a texture of the OpenGL layer holds, read back
// from its GL texture and decoded by GL (compressed levels decompressed), to
// check that the texels written through its locks, copies and render-target
// clears arrived as Direct3D would show them.

#include <vector>

#include "platform/d3d8/D3D8.h"

// The level's texels top row first, each as 8-bit blue, green, red and
// alpha. False, with the pixels untouched, for a texture that is not the
// layer's, one in system memory, or a level it does not have.
bool ReadTextureLevel(IDirect3DTexture8* texture, UINT level, std::vector<BYTE>& bgraPixels);
