#pragma once
// A vertex set as the engine makes it (IGFX::CreateVertices).

#include "gfx/IGFXVertices.h"
#include "gfx/buffers/RangeSet.h"

class CVertices final : public CTRangeSet<IGFXVertices, IDirect3DVertexBuffer8> {};
