// The texture half of the device: textures, depth-stencil surfaces, the
// copies between textures and the choice of render target.

#include "platform/d3d8/gl/device/GLDevice.h"
#include "platform/d3d8/gl/resources/DepthStencilSurface.h"
#include "platform/d3d8/gl/resources/GLTexture.h"

namespace {

// One planned copy: the area read from the source level and the equally large area written in the
// destination level.
struct SAreaCopy {
    RECT from;
    RECT to;
};

// The area of the source's size with its corner at the point, when it fits
// the level.
bool Place(const CGLTexture& texture, UINT level, const RECT& source, POINT at, RECT* placed) {
    // Ahead of the sums: a far-off point must not overflow them.
    if (at.x < 0 || at.y < 0 || at.x > static_cast<LONG>(texture.LevelWidth(level)) ||
        at.y > static_cast<LONG>(texture.LevelHeight(level)))
        return false;
    *placed = RECT{at.x, at.y, at.x + (source.right - source.left), at.y + (source.bottom - source.top)};
    // The corner is now known to be inside, so what remains is the far edge: an area 16 wide
    // placed at x = 24 ends at 40, too far for a level 32 wide.
    return texture.Fits(level, *placed);
}

}  // namespace

HRESULT CGLDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                 D3DPOOL pool, IDirect3DTexture8** texture) {
    return CGLTexture::Create(pWindow, oAdapter, width, height, levels, usage, format, pool, texture);
}

HRESULT CGLDevice::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                             D3DMULTISAMPLE_TYPE multiSample, IDirect3DSurface8** surface) {
    return CDepthStencilSurface::Create(pWindow, oAdapter, width, height, format, multiSample, surface);
}

// Fills every level of a device texture from a system memory texture of the same format, which may
// have larger levels on top that the destination lacks.
HRESULT CGLDevice::UpdateTexture(IDirect3DBaseTexture8* source, IDirect3DBaseTexture8* destination) {
    // The cast gives null both for a null argument and for a texture of another class, so one test
    // below covers the two.
    const CGLTexture* from = dynamic_cast<CGLTexture*>(source);
    CGLTexture* to = dynamic_cast<CGLTexture*>(destination);
    if (from == nullptr || to == nullptr || from->Pool() != D3DPOOL_SYSTEMMEM ||
        to->Pool() != D3DPOOL_DEFAULT || !to->BelongsTo(*pWindow) || from->Format() != to->Format())
        return D3DERR_INVALIDCALL;
    // Finds the source level as large as the destination's top one. For a 256x256 source with 9
    // levels and a 64x64 destination with 7, first becomes 2.
    UINT first = 0;
    while (first < from->LevelCount() &&
           (from->LevelWidth(first) != to->LevelWidth(0) || from->LevelHeight(first) != to->LevelHeight(0)))
        ++first;
    // The source must have a level for each one written: above, 2 + 7 = 9 is just enough. When no
    // size matched, first equals the source's level count, so this test rejects that case as well.
    if (first + to->LevelCount() > from->LevelCount())
        return D3DERR_INVALIDCALL;
    for (UINT level = 0; level < to->LevelCount(); ++level) {
        // The destination's area also serves to address the source, as both chains shrink in step
        // from the matching level.
        const RECT whole = to->LevelArea(level);
        to->WriteArea(level, whole, from->AreaBytes(first + level, whole), from->Pitch(first + level));
    }
    return D3D_OK;
}

// Copies areas between two texture levels of one format without scaling. All areas are checked
// before the first is written, so a call that fails leaves the destination as it was.
HRESULT CGLDevice::CopyRects(IDirect3DSurface8* source, const RECT* sourceRects, UINT count,
                             IDirect3DSurface8* destination, const POINT* destinationPoints) {
    const CTextureLevel* from = dynamic_cast<CTextureLevel*>(source);
    const CTextureLevel* to = dynamic_cast<CTextureLevel*>(destination);
    if (from == nullptr || to == nullptr)
        return D3DERR_INVALIDCALL;
    const CGLTexture& reading = from->Texture();
    CGLTexture& writing = to->Texture();
    // Two different levels of one texture may be copied between; a level onto itself may not.
    // Render targets are refused as the source only.
    if (!reading.BelongsTo(*pWindow) || !writing.BelongsTo(*pWindow) || reading.IsRenderTarget() ||
        reading.Format() != writing.Format() || (&reading == &writing && from->Level() == to->Level()))
        return D3DERR_INVALIDCALL;
    // A whole-level copy lands at the corner, and any destination points are ignored.
    const bool whole = count == 0 || sourceRects == nullptr;
    // Where the i-th source area lands; false when either does not fit.
    auto plan = [&](UINT i, SAreaCopy* copy) {
        copy->from = whole ? reading.LevelArea(from->Level()) : sourceRects[i];
        // Without points each area keeps its own position: one at (8, 4) in the source goes to (8,
        // 4) in the destination.
        const POINT at = whole                          ? POINT{0, 0}
                         : destinationPoints != nullptr ? destinationPoints[i]
                                                        : POINT{copy->from.left, copy->from.top};
        return reading.Fits(from->Level(), copy->from) &&
               Place(writing, to->Level(), copy->from, at, &copy->to);
    };
    const UINT copies = whole ? 1 : count;
    SAreaCopy copy;
    for (UINT i = 0; i < copies; ++i)
        if (!plan(i, &copy))
            return D3DERR_INVALIDCALL;
    for (UINT i = 0; i < copies; ++i) {
        // Repeats the plan to get the areas back; its result needs no test, as the loop above has
        // passed the same index.
        plan(i, &copy);
        writing.WriteArea(to->Level(), copy.to, reading.AreaBytes(from->Level(), copy.from),
                          reading.Pitch(from->Level()));
    }
    return D3D_OK;
}

// Changes the colour and depth surfaces that later draws and clears use, handing the back buffer
// to oTargets along with them.
HRESULT CGLDevice::SetRenderTarget(IDirect3DSurface8* renderTarget, IDirect3DSurface8* depthStencil) {
    pWindow->MakeCurrent();
    const HRESULT set = oTargets.Set(renderTarget, depthStencil, *pBackBuffer, *pWindow);
    // A viewport belongs to the target it was set for, so it is reset on a change but kept when
    // the change is refused.
    if (SUCCEEDED(set))
        ResetViewport();
    // Runs after a failure too, so that whichever framebuffer the attempt left bound gives way to
    // the device's current target.
    BindTarget();
    return set;
}

HRESULT CGLDevice::GetRenderTarget(IDirect3DSurface8** surface) {
    if (surface == nullptr)
        return D3DERR_INVALIDCALL;
    *surface = oTargets.RenderTarget();
    (*surface)->AddRef();
    // The reference added above belongs to the caller, who must release it.
    return D3D_OK;
}

HRESULT CGLDevice::GetDepthStencilSurface(IDirect3DSurface8** surface) {
    if (surface == nullptr)
        return D3DERR_INVALIDCALL;
    *surface = oTargets.DepthStencil();
    // Having no depth buffer is reported with a null surface, and this must come before AddRef,
    // which would go through that null pointer.
    if (*surface == nullptr)
        return D3DERR_NOTAVAILABLE;
    (*surface)->AddRef();
    return D3D_OK;
}
