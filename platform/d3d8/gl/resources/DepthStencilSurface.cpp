/*
 * Makes and describes a depth-stencil renderbuffer. Create checks its arguments before touching
 * GL, then allocates the storage and hands over the surface only if that succeeded. Creation and
 * destruction both make the context current first, as GL names belong to a context.
 */
#include "platform/d3d8/gl/resources/DepthStencilSurface.h"

#include "platform/d3d8/gl/context/GLErrors.h"

// The format is held by reference and must outlive the surface.
CDepthStencilSurface::CDepthStencilSurface(const std::shared_ptr<CGLWindow>& context,
                                           const SDepthFormat& format, UINT width, UINT height)
    : pContext(context), oFormat(format), nWidth(width), nHeight(height) {}

HRESULT CDepthStencilSurface::Create(const std::shared_ptr<CGLWindow>& context, const SGLAdapter& adapter,
                                     UINT width, UINT height, D3DFORMAT format,
                                     D3DMULTISAMPLE_TYPE multiSample, IDirect3DSurface8** surface) {
    if (surface == nullptr)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    const UINT maxSide = static_cast<UINT>(adapter.maxRenderbufferSize);
    if (width == 0 || height == 0 || width > maxSide || height > maxSide ||
        multiSample != D3DMULTISAMPLE_NONE || !adapter.SupportsDepth(format))
        return D3DERR_INVALIDCALL;
    // Dereferencing the found format relies on SupportsDepth having accepted it above.
    CDepthStencilSurface* created =
        new CDepthStencilSurface(context, *FindDepthFormat(format), width, height);
    context->MakeCurrent();
    // GL keeps an error until it is read, so an older one is taken here; otherwise the check after
    // the allocation could blame this surface for it.
    TakeOutOfMemoryError();
    glGenRenderbuffers(1, &created->nRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, created->nRenderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, created->oFormat.glFormat, static_cast<GLsizei>(width),
                          static_cast<GLsizei>(height));
    if (TakeOutOfMemoryError()) {
        // Drops the sole reference, and the destructor then deletes the renderbuffer name.
        created->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *surface = created;
    return D3D_OK;
}

CDepthStencilSurface::~CDepthStencilSurface() {
    // Another context may be current when the last reference goes. The shared pointer is released
    // only after this body, so the context still exists here.
    pContext->MakeCurrent();
    glDeleteRenderbuffers(1, &nRenderbuffer);
}

HRESULT CDepthStencilSurface::GetDesc(D3DSURFACE_DESC* desc) {
    if (desc == nullptr)
        return D3DERR_INVALIDCALL;
    // D16 takes two bytes a pixel, the others four.
    constexpr int SHORT_DEPTH_BITS = 16;
    // For 640 by 480 the size reported is 614400 bytes at 16 depth bits and 1228800 at 24.
    const UINT bytesPerPixel = oFormat.depthBits > SHORT_DEPTH_BITS ? 4 : 2;
    *desc = D3DSURFACE_DESC{oFormat.format,
                            D3DRTYPE_SURFACE,
                            D3DUSAGE_DEPTHSTENCIL,
                            D3DPOOL_DEFAULT,
                            nWidth * nHeight * bytesPerPixel,
                            D3DMULTISAMPLE_NONE,
                            nWidth,
                            nHeight};
    return D3D_OK;
}

HRESULT CDepthStencilSurface::LockRect(D3DLOCKED_RECT* /*locked*/, const RECT* /*rect*/, DWORD /*flags*/) {
    return D3DERR_INVALIDCALL;
}

HRESULT CDepthStencilSurface::UnlockRect() { return D3DERR_INVALIDCALL; }
