// The frame half of the device: scenes, presenting, the gamma ramp and the
// front buffer.

#include <algorithm>
#include <cstdint>

#include "platform/d3d8/gl/device/GLDevice.h"

namespace {

constexpr DWORD OPAQUE_BLACK = 0xFF000000;

// Writes the frame into the locked surface with its top left corner at
// position, cut to the surface; the rest of the surface turns opaque black.
// The frame is read straight into the surface's rows, with no copy between.
void PlaceFrame(const CFrontImage& frame, const D3DLOCKED_RECT& locked, const D3DSURFACE_DESC& surface) {
    // 64 bits: a far-off destination must not overflow the corner's sums.
    const int64_t frameLeft = frame.Position().x;
    const int64_t frameTop = frame.Position().y;
    const int64_t width = surface.Width;
    const int64_t height = surface.Height;
    const int64_t left = std::clamp<int64_t>(frameLeft, 0, width);
    const int64_t right = std::clamp<int64_t>(frameLeft + frame.Width(), 0, width);
    const int64_t top = std::clamp<int64_t>(frameTop, 0, height);
    const int64_t bottom = std::clamp<int64_t>(frameTop + frame.Height(), 0, height);
    auto* bits = static_cast<BYTE*>(locked.pBits);
    for (int64_t y = 0; y < height; ++y) {
        DWORD* row = reinterpret_cast<DWORD*>(bits + y * locked.Pitch);
        std::fill(row, row + width, OPAQUE_BLACK);
    }
    if (left < right && top < bottom)
        frame.ReadPixels(static_cast<int>(left - frameLeft), static_cast<int>(top - frameTop),
                         static_cast<int>(right - left), static_cast<int>(bottom - top),
                         bits + top * locked.Pitch + left * static_cast<int64_t>(sizeof(DWORD)),
                         locked.Pitch);
}

}  // namespace

HRESULT CGLDevice::TestCooperativeLevel() { return D3D_OK; }

HRESULT CGLDevice::BeginScene() {
    if (bInScene)
        return D3DERR_INVALIDCALL;
    bInScene = true;
    return D3D_OK;
}

HRESULT CGLDevice::EndScene() {
    if (!bInScene)
        return D3DERR_INVALIDCALL;
    bInScene = false;
    return D3D_OK;
}

HRESULT CGLDevice::Present(const RECT* /*sourceRect*/, const RECT* destRect, HWND /*destWindowOverride*/,
                           const RGNDATA* /*dirtyRegion*/) {
    pWindow->MakeCurrent();
    const POINT position = destRect != nullptr ? POINT{destRect->left, destRect->top} : POINT{0, 0};
    pFrontImage->Capture(*pBackBuffer, position);
    int width = 0;
    int height = 0;
    pWindow->GetDrawableSize(&width, &height);
    pGammaBlit->Draw(*pFrontImage, width, height);
    pWindow->Swap();
    BindTarget();
    return D3D_OK;
}

void CGLDevice::SetGammaRamp(DWORD /*flags*/, const D3DGAMMARAMP* ramp) {
    if (ramp == nullptr)
        return;
    oGammaRamp = *ramp;
    pWindow->MakeCurrent();
    pGammaBlit->SetRamp(oGammaRamp);
}

void CGLDevice::GetGammaRamp(D3DGAMMARAMP* ramp) {
    if (ramp != nullptr)
        *ramp = oGammaRamp;
}

HRESULT CGLDevice::GetFrontBuffer(IDirect3DSurface8* destination) {
    D3DSURFACE_DESC surface;
    if (destination == nullptr || FAILED(destination->GetDesc(&surface)) || surface.Format != D3DFMT_A8R8G8B8)
        return D3DERR_INVALIDCALL;
    D3DLOCKED_RECT locked;
    if (FAILED(destination->LockRect(&locked, nullptr, 0)))
        return D3DERR_INVALIDCALL;
    pWindow->MakeCurrent();
    PlaceFrame(*pFrontImage, locked, surface);
    destination->UnlockRect();
    BindTarget();
    return D3D_OK;
}
