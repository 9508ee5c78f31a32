#pragma once
// The surfaces a device hands out. An image surface is plain memory that the
// caller locks and fills or reads (GetFrontBuffer writes into one). The
// render target and the depth-stencil surface only describe the device's
// buffers, which stay in GL: they cannot be locked.

#include <vector>

#include "platform/d3d8/D3D8.h"
#include "platform/d3d8/gl/resources/D3DObject.h"

class CImageSurface final : public CTD3DObject<IDirect3DSurface8> {
public:
    // E_OUTOFMEMORY when the pixels cannot be had; D3DERR_INVALIDCALL for
    // an empty size or a format other than A8R8G8B8.
    static HRESULT Create(UINT width, UINT height, D3DFORMAT format, IDirect3DSurface8** surface);

    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    // One lock at a time; a rectangle must lie inside the surface.
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

private:
    CImageSurface(UINT width, UINT height, D3DFORMAT format);

    UINT nWidth;
    UINT nHeight;
    D3DFORMAT nFormat;
    std::vector<BYTE> vPixels;
    bool bLocked = false;
};

class CDeviceSurface final : public CTD3DObject<IDirect3DSurface8> {
public:
    // A description of one of the device's buffers as it is now; usage
    // tells which (D3DUSAGE_RENDERTARGET or D3DUSAGE_DEPTHSTENCIL).
    CDeviceSurface(UINT width, UINT height, D3DFORMAT format, DWORD usage);

    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    // D3DERR_INVALIDCALL: the buffer's pixels stay in GL.
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

private:
    D3DSURFACE_DESC oDesc;
};
