#pragma once
// For tests: what a buffer of the OpenGL layer holds, read back from its GL
// buffer object (or from memory, in system memory), to check that the bytes
// written through its locks arrived.

#include <vector>

#include "platform/d3d8/D3D8.h"

// False, with bytes untouched, for a buffer that is not the layer's.
bool ReadBufferBack(IDirect3DVertexBuffer8* buffer, std::vector<BYTE>& bytes);
bool ReadBufferBack(IDirect3DIndexBuffer8* buffer, std::vector<BYTE>& bytes);
