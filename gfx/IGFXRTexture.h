#pragma once
// A render target: a texture with a depth-stencil surface of its own that the
// engine draws into after IGFX::SetRenderTarget. Only IGFX::CreateRenderTarget
// makes one; it is never loaded by name (Load fails, SwapData does nothing).

#include "gfx/IGFXBaseTexture.h"

class IDirect3DTexture8;

constexpr int CLASS_ID_RENDER_TARGET_TEXTURE = 0x1003000E;

class IGFXRTexture : public IGFXBaseTexture {
public:
    // The level-0 size shifted right by the level.
    virtual int GetWidth(int level) = 0;
    virtual int GetHeight(int level) = 0;
    // Always 6, the engine's code for A8R8G8B8.
    virtual int GetFormat() = 0;
    // The render target keeps its reference.
    virtual IDirect3DTexture8* GetD3DTexture() = 0;

protected:
    ~IGFXRTexture() = default;
};
