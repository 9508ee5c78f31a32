#pragma once
// What a device draws into: the render target and the depth-stencil surface
// that SetRenderTarget chose, each held with a reference, and the framebuffer
// that draws into both. The back buffer's own colour and depth buffers get
// a surface each when the back buffer is made; GetRenderTarget and
// GetDepthStencilSurface hand those out while they are set, and setting
// them again returns to the back buffer.

#include <memory>

#include "platform/com/ComPtr.h"
#include "platform/d3d8/D3D8.h"
#include "platform/d3d8/gl/context/GLWindow.h"
#include "platform/d3d8/gl/device/BackBuffer.h"
#include "platform/d3d8/gl/device/DrawTarget.h"

class CRenderTargets {
public:
    // The back buffer and its own depth buffer, described by new surfaces of
    // its format, as after a reset.
    void StartOnBackBuffer(const CBackBuffer& backBuffer, D3DFORMAT format);
    // The render target must be the back buffer's surface or the level 0 of
    // a render-target texture of the context; the depth-stencil surface null,
    // the back buffer's, or one made for the context, at least as large as
    // the render target. D3DERR_INVALIDCALL for anything else, and when GL
    // cannot draw into the two together; what was set stays then. Needs the
    // context current; leaves any framebuffer bound.
    HRESULT Set(IDirect3DSurface8* renderTarget, IDirect3DSurface8* depthStencil,
                const CBackBuffer& backBuffer, const CGLWindow& context);

    // Never null once started; no reference taken.
    IDirect3DSurface8* RenderTarget() const { return pRenderTarget.Get(); }
    // Null when drawing without one; no reference taken.
    IDirect3DSurface8* DepthStencil() const { return pDepthStencil.Get(); }
    const SDrawTarget& Current() const { return oCurrent; }

private:
    CComPtr<IDirect3DSurface8> pBackBufferSurface;
    // Null without a depth buffer in the back buffer.
    CComPtr<IDirect3DSurface8> pAutoDepthSurface;
    CComPtr<IDirect3DSurface8> pRenderTarget;
    CComPtr<IDirect3DSurface8> pDepthStencil;
    // Null while the back buffer's own framebuffer serves.
    std::unique_ptr<CTargetFramebuffer> pFramebuffer;
    SDrawTarget oCurrent = {};
};
