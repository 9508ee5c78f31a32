#pragma once
// A depth-stencil surface made by CreateDepthStencilSurface: a GL
// renderbuffer of the device's context, which the surface keeps alive, even
// past the device. It is only ever drawn with, through SetRenderTarget, and
// cannot be locked.

#include <epoxy/gl.h>

#include <memory>

#include "platform/d3d8/D3D8.h"
#include "platform/d3d8/gl/adapter/FormatSupport.h"
#include "platform/d3d8/gl/context/GLAdapter.h"
#include "platform/d3d8/gl/context/GLWindow.h"
#include "platform/d3d8/gl/resources/D3DObject.h"

class CDepthStencilSurface final : public CTD3DObject<IDirect3DSurface8> {
public:
    // D3DERR_INVALIDCALL for an empty size or one above the adapter's
    // largest renderbuffer, multisampling, or a format that is no depth
    // format the adapter makes; D3DERR_OUTOFVIDEOMEMORY when GL has no room.
    static HRESULT Create(const std::shared_ptr<CGLWindow>& context, const SGLAdapter& adapter, UINT width,
                          UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                          IDirect3DSurface8** surface);
    ~CDepthStencilSurface() override;

    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    // D3DERR_INVALIDCALL: the depths stay in GL.
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    bool BelongsTo(const CGLWindow& context) const { return pContext.get() == &context; }
    GLuint Renderbuffer() const { return nRenderbuffer; }
    const SDepthFormat& Format() const { return oFormat; }
    UINT Width() const { return nWidth; }
    UINT Height() const { return nHeight; }

private:
    CDepthStencilSurface(const std::shared_ptr<CGLWindow>& context, const SDepthFormat& format, UINT width,
                         UINT height);

    std::shared_ptr<CGLWindow> pContext;
    GLuint nRenderbuffer = 0;
    const SDepthFormat& oFormat;
    UINT nWidth;
    UINT nHeight;
};
