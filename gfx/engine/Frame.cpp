// A frame: cleared, begun, ended and presented, with the recovery of a lost
// device; the gamma ramp and the screenshot of what was presented.
#include <cstddef>
#include <cstring>

#include "gfx/engine/GraphicsEngine.h"
#include "outside/image/IImage.h"

namespace {

// Read only, without marking the surface as changed, and without holding the system-wide lock
// while the rows are copied.
constexpr DWORD SCREENSHOT_LOCK_FLAGS = D3DLOCK_NO_DIRTY_UPDATE | D3DLOCK_NOSYSLOCK | D3DLOCK_READONLY;
constexpr int SCREENSHOT_BYTES_PER_PIXEL = 4;

}  // namespace

bool CGraphicsEngine::Clear(int rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                            DWORD stencil) {
    if (!pDevice)
        return false;
    // Direct3D refuses the whole clear when the flags name a buffer that does not exist. Dropping
    // those flags still clears the rest: with no stencil bits, target, depth and stencil become
    // target and depth.
    if (!oPresentParameters.EnableAutoDepthStencil)
        flags &= ~(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL);
    else if (nStencilBits == 0)
        flags &= ~D3DCLEAR_STENCIL;
    pDevice->Clear(static_cast<DWORD>(rectCount), rects, flags, color, z, stencil);
    ForgetStageTextures();
    return true;
}

bool CGraphicsEngine::IsDeviceReady() {
    if (!pDevice)
        return false;
    HRESULT state = pDevice->TestCooperativeLevel();
    // A device still lost cannot be reset yet, so the caller has to ask again later. Any other
    // failure, such as a device ready for its reset, goes on to ApplyMode, and the second test
    // decides.
    if (state == D3DERR_DEVICELOST)
        return false;
    if (SUCCEEDED(state))
        return true;
    ApplyMode();
    state = pDevice->TestCooperativeLevel();
    return state != D3DERR_DEVICELOST && SUCCEEDED(state);
}

bool CGraphicsEngine::BeginScene() {
    if (!pDevice)
        return false;
    // Counted per scene: the totals of a scene stay readable after EndScene until the next
    // BeginScene.
    nVertexCounter = nPrimitiveCounter = 0;
    pDevice->BeginScene();
    return true;
}

bool CGraphicsEngine::EndScene() {
    if (!pDevice)
        return false;
    pDevice->EndScene();
    return true;
}

bool CGraphicsEngine::Present() {
    if (!pDevice)
        return false;
    HRESULT presented = D3D_OK;
    if (oPresentParameters.Windowed) {
        // The same size as the target rectangle but starting at 0, 0, so nothing is stretched: a
        // screen rectangle from 100, 50 to 740, 530 shows the back buffer's 0, 0 to 640, 480.
        const RECT source = {0, 0, oScreenRect.right - oScreenRect.left,
                             oScreenRect.bottom - oScreenRect.top};
        presented = pDevice->Present(&source, &oScreenRect, nullptr, nullptr);
    } else {
        presented = pDevice->Present(nullptr, nullptr, nullptr, nullptr);
    }
    if (presented == D3DERR_DEVICELOST)
        ApplyMode();
    // Asked whatever Present returned, as the device may need a reset all the same. If it still
    // fails after ApplyMode, the frame number stays as it was and false is returned.
    if (FAILED(pDevice->TestCooperativeLevel())) {
        ApplyMode();
        if (FAILED(pDevice->TestCooperativeLevel()))
            return false;
    }
    MarkBuffersForDiscard();
    ForgetStageTextures();
    // SetTexture stamps textures with this number and FreeResources goes by it to find those long
    // unused, so it advances only when the device is usable.
    ++nFrame;
    return true;
}

bool CGraphicsEngine::SetGammaRamp(const D3DGAMMARAMP* ramp, bool calibrate) {
    // The result is true with or without a device, unlike that of GetGammaRamp, which has nothing
    // to fill in without one.
    if (pDevice)
        pDevice->SetGammaRamp(calibrate ? D3DSGR_CALIBRATE : D3DSGR_NO_CALIBRATION, ramp);
    return true;
}

bool CGraphicsEngine::GetGammaRamp(D3DGAMMARAMP* ramp) {
    if (!pDevice)
        return false;
    pDevice->GetGammaRamp(ramp);
    return true;
}

void CGraphicsEngine::SetGamma(float brightness, float contrast, float gamma) {
    // Kept for GetGamma without touching the device; a ramp reaches the device through
    // SetGammaRamp.
    fBrightness = brightness;
    fContrast = contrast;
    fGamma = gamma;
}

void CGraphicsEngine::GetGamma(float* brightness, float* contrast, float* gamma) {
    *brightness = fBrightness;
    *contrast = fContrast;
    *gamma = fGamma;
}

bool CGraphicsEngine::TakeScreenshot(IImage* image) {
    const LONG width = oScreenRect.right - oScreenRect.left;
    const LONG height = oScreenRect.bottom - oScreenRect.top;
    // The rows are copied packed; a smaller image would be written past its end.
    if (!pDevice || image == nullptr || image->GetPixels() == nullptr || width <= 0 || height <= 0 ||
        image->GetWidth() < width || image->GetHeight() < height)
        return false;
    D3DDISPLAYMODE mode = {};
    CComPtr<IDirect3DSurface8> surface;
    // The front buffer is copied as the whole screen in A8R8G8B8, so the surface must have the
    // size of the display mode, not of the window. The mode has to be read first, because the
    // checks after it compare the screen rectangle with it; a window partly off the screen is
    // refused.
    if (FAILED(pD3D->GetAdapterDisplayMode(oAdapter.nOrdinal, &mode)) || oScreenRect.left < 0 ||
        oScreenRect.top < 0 || oScreenRect.right > static_cast<LONG>(mode.Width) ||
        oScreenRect.bottom > static_cast<LONG>(mode.Height) ||
        FAILED(pDevice->CreateImageSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8, &surface)) || !surface ||
        FAILED(pDevice->GetFrontBuffer(surface.Get())))
        return false;
    D3DLOCKED_RECT locked = {};
    // Locking just the rectangle makes pBits point at its top left pixel, so the copy below needs
    // no offset.
    if (FAILED(surface->LockRect(&locked, &oScreenRect, SCREENSHOT_LOCK_FLAGS)))
        return false;
    auto* destination = reinterpret_cast<BYTE*>(image->GetPixels());
    const auto* source = static_cast<const BYTE*>(locked.pBits);
    const size_t rowBytes = static_cast<size_t>(width) * SCREENSHOT_BYTES_PER_PIXEL;
    // The surface's rows lie Pitch bytes apart, the image's rowBytes: a window 640 wide on a
    // screen 1024 wide copies 2560 bytes a row, while the source advances by at least 4096.
    for (LONG row = 0; row < height; ++row)
        std::memcpy(destination + row * rowBytes, source + static_cast<std::ptrdiff_t>(row) * locked.Pitch,
                    rowBytes);
    surface->UnlockRect();
    return true;
}
