/*
 * Provides two kinds of surface behind one interface. CImageSurface owns a zero-filled vector of
 * pixels; LockRect points the caller into it, and UnlockRect just ends the lock, as there is
 * nothing to send on. CDeviceSurface holds a finished description, hands it out on request and
 * refuses every lock.
 */
#include "platform/d3d8/gl/resources/Surfaces.h"

#include <new>

namespace {

constexpr UINT BYTES_PER_PIXEL = 4;
// Beyond any size a device of this layer makes.
constexpr UINT MAX_IMAGE_SIDE = 16384;

}  // namespace

CImageSurface::CImageSurface(UINT width, UINT height, D3DFORMAT format)
    : nWidth(width), nHeight(height), nFormat(format) {}

HRESULT CImageSurface::Create(UINT width, UINT height, D3DFORMAT format, IDirect3DSurface8** surface) {
    if (surface == nullptr)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    // The side limit also keeps later casts in range: the largest image takes 16384 × 16384 × 4 =
    // 1073741824 bytes, which fits a UINT, and its pitch of 65536 fits an INT.
    if (width == 0 || height == 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE ||
        format != D3DFMT_A8R8G8B8)
        return D3DERR_INVALIDCALL;
    CImageSurface* image = new CImageSurface(width, height, format);
    try {
        image->vPixels.resize(static_cast<size_t>(width) * height * BYTES_PER_PIXEL);
    } catch (const std::bad_alloc&) {
        image->Release();
        return E_OUTOFMEMORY;
    }
    *surface = image;
    return D3D_OK;
}

HRESULT CImageSurface::GetDesc(D3DSURFACE_DESC* desc) {
    if (desc == nullptr)
        return D3DERR_INVALIDCALL;
    *desc = D3DSURFACE_DESC{nFormat,
                            D3DRTYPE_SURFACE,
                            0,
                            D3DPOOL_SYSTEMMEM,
                            static_cast<UINT>(vPixels.size()),
                            D3DMULTISAMPLE_NONE,
                            nWidth,
                            nHeight};
    return D3D_OK;
}

HRESULT CImageSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD /*flags*/) {
    if (locked == nullptr || bLocked)
        return D3DERR_INVALIDCALL;
    const RECT area =
        rect != nullptr ? *rect : RECT{0, 0, static_cast<LONG>(nWidth), static_cast<LONG>(nHeight)};
    // The signs are tested before the casts: right and bottom are above 0 once they exceed a left
    // and top that are not negative, so the casts to UINT keep their values. An empty rectangle is
    // refused.
    if (area.left < 0 || area.top < 0 || area.left >= area.right || area.top >= area.bottom ||
        static_cast<UINT>(area.right) > nWidth || static_cast<UINT>(area.bottom) > nHeight)
        return D3DERR_INVALIDCALL;
    const size_t pitch = static_cast<size_t>(nWidth) * BYTES_PER_PIXEL;
    locked->Pitch = static_cast<INT>(pitch);
    // In an image 100 wide the pitch is 400, so left 10 and top 2 start at byte 800 + 40 = 840.
    locked->pBits = vPixels.data() + area.top * pitch + area.left * BYTES_PER_PIXEL;
    bLocked = true;
    return D3D_OK;
}

HRESULT CImageSurface::UnlockRect() {
    if (!bLocked)
        return D3DERR_INVALIDCALL;
    bLocked = false;
    return D3D_OK;
}

// The 0 after the pool is the size in bytes, which CImageSurface fills with its real count.
CDeviceSurface::CDeviceSurface(UINT width, UINT height, D3DFORMAT format, DWORD usage)
    : oDesc{format, D3DRTYPE_SURFACE, usage, D3DPOOL_DEFAULT, 0, D3DMULTISAMPLE_NONE, width, height} {}

HRESULT CDeviceSurface::GetDesc(D3DSURFACE_DESC* desc) {
    if (desc == nullptr)
        return D3DERR_INVALIDCALL;
    *desc = oDesc;
    return D3D_OK;
}

HRESULT CDeviceSurface::LockRect(D3DLOCKED_RECT* /*locked*/, const RECT* /*rect*/, DWORD /*flags*/) {
    return D3DERR_INVALIDCALL;
}

HRESULT CDeviceSurface::UnlockRect() { return D3DERR_INVALIDCALL; }
