#pragma once
// A texture the engine draws into (IGFX::SetRenderTarget): an A8R8G8B8
// Direct3D texture with its level-0 surface and a depth-stencil surface of
// its own, each held by one reference. Only IGFX::CreateRenderTarget makes
// one; it is never read from a file, and the engine keeps it as it is across
// a device reset.

#include "gfx/IGFXRTexture.h"
#include "gfx/textures/BaseTexture.h"
#include "gfx/textures/TextureFormats.h"

class CRenderTargetTexture : public CBaseTexture<IGFXRTexture> {
public:
    CRenderTargetTexture() : CBaseTexture(TEXTURE_CODE_A8R8G8B8) {}

    void SwapData(ISharedResource* /*other*/) override {}
    bool Load(int /*flag*/) override { return false; }
    // Releases both surfaces and the texture.
    void Unload() override {
        pSurface.Reset();
        pDepthStencil.Reset();
        TakeD3DTexture(nullptr);
    }

    // Takes a reference to each (null allowed), releasing those held.
    void TakeSurfaces(IDirect3DSurface8* surface, IDirect3DSurface8* depthStencil) {
        pSurface = surface;
        pDepthStencil = depthStencil;
    }
    // No reference is handed out.
    IDirect3DSurface8* GetSurface() const { return pSurface.Get(); }
    IDirect3DSurface8* GetDepthStencil() const { return pDepthStencil.Get(); }

protected:
    void ClearContents() override {
        Unload();
        CBaseTexture::ClearContents();
    }

private:
    CComPtr<IDirect3DSurface8> pSurface;
    CComPtr<IDirect3DSurface8> pDepthStencil;
};
