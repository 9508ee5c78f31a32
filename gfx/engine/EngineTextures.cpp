// Textures on the device: making them, with the freeing of resources when
// the device has no room; render targets and drawing into them; copies; the
// texture set on each stage; and the texture manager's textures around a
// device reset.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "gfx/engine/GraphicsEngine.h"
#include "gfx/textures/RenderTargetTexture.h"
#include "gfx/textures/Texture.h"
#include "gfx/textures/TextureFormats.h"
#include "kavio/ISaveLoadSystem.h"

namespace {

// Direct3D 8 has eight texture stages.
constexpr int STAGE_COUNT = 8;

// Marks an entry of the stage array that no texture was set on since it was
// made: it equals no texture pointer, and not null either.
const void* const STAGE_NEVER_SET = reinterpret_cast<const void*>(uintptr_t{0xFFFFFFFF});

// A render target is estimated at eight bytes a pixel: its colour and its
// depth-stencil surface.
constexpr int64_t RENDER_TARGET_BYTES_PER_PIXEL = 8;

constexpr D3DFORMAT RENDER_TARGET_DEPTH_CANDIDATES[] = {D3DFMT_D32,   D3DFMT_D24S8, D3DFMT_D24X4S4,
                                                        D3DFMT_D24X8, D3DFMT_D16,   D3DFMT_D15S1};

// A new object of the class from the common factory, count 0; null when the
// factory cannot make one of class T.
template <class T>
T* CreateFromFactory(int classID) {
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    IObjectFactory* factory = sls != nullptr ? sls->GetFactory() : nullptr;
    IRefCount* object = factory != nullptr ? factory->CreateObject(classID) : nullptr;
    auto* made = dynamic_cast<T*>(object);
    if (made == nullptr && object != nullptr) {
        // Nobody holds it yet: one reference taken and dropped destroys it.
        object->AddRef(REF_ORDINARY, REF_MASK_ORDINARY);
        object->Release(REF_ORDINARY, REF_MASK_ORDINARY);
    }
    return made;
}

int ClampedBytes(double bytes) { return static_cast<int>(std::clamp(bytes, 0.0, double{INT_MAX})); }

// Level 0's bytes, and the whole chain's, each level a quarter of the one
// before: (2 - 1 / 2^(levels - 1)) times level 0; levels 0 is the whole chain.
int EstimatedTextureBytes(int width, int height, int levels, int formatCode) {
    const double level0 = std::floor(static_cast<double>(TextureCodeBits(formatCode)) * width * height / 8);
    if (levels <= 0)
        return ClampedBytes(2 * level0);
    return ClampedBytes(std::trunc((2 - std::ldexp(1.0, 1 - levels)) * level0));
}

bool IsOutOfMemory(HRESULT result) { return result == D3DERR_OUTOFVIDEOMEMORY || result == E_OUTOFMEMORY; }

// Null when the level's surface cannot be had.
CComPtr<IDirect3DSurface8> SurfaceLevel0(IDirect3DTexture8* texture) {
    CComPtr<IDirect3DSurface8> surface;
    if (texture == nullptr || FAILED(texture->GetSurfaceLevel(0, &surface)))
        surface.Reset();
    return surface;
}

}  // namespace

IGFXTexture* CGraphicsEngine::CreateTexture(int width, int height, int levels, int formatCode, int pool,
                                            IGFXTexture* texture) {
    CTexture* made =
        texture != nullptr ? dynamic_cast<CTexture*>(texture) : CreateFromFactory<CTexture>(CLASS_ID_TEXTURE);
    if (made == nullptr)
        return nullptr;
    const int estimate = EstimatedTextureBytes(width, height, levels, formatCode);
    D3DPOOL d3dPool = D3DPOOL_MANAGED;
    CComPtr<IDirect3DTexture8> created;
    if (pDevice && width > 0 && height > 0 && levels >= 0 && TexturePoolOf(pool, &d3dPool)) {
        auto create = [&] {
            const HRESULT result = pDevice->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height),
                                                          static_cast<UINT>(levels), 0,
                                                          TextureCodeFormat(formatCode), d3dPool, &created);
            if (FAILED(result))
                created.Reset();
            return result;
        };
        // Only a device out of room is worth freeing resources for; each
        // round frees more, as for buffers.
        if (IsOutOfMemory(create())) {
            const int bytes = ClampedBytes(static_cast<double>(estimate) * 5 / 4);
            for (int frame : {nFrame - 5, nFrame, nFrame + 1}) {
                if (created)
                    break;
                FreeResources(frame, bytes);
                create();
            }
        }
    }
    made->TakeD3DTexture(created.Get());
    D3DSURFACE_DESC level0 = {};
    if (created && !made->HasKnownSize() && SUCCEEDED(created->GetLevelDesc(0, &level0)))
        made->Describe(static_cast<int>(level0.Width), static_cast<int>(level0.Height),
                       TextureFormatCode(level0.Format));
    made->SetEstimatedSize(estimate);
    return made;
}

IGFXRTexture* CGraphicsEngine::CreateRenderTarget(int width, int height) {
    if (!pDevice || width <= 0 || height <= 0)
        return nullptr;
    CComPtr<IDirect3DTexture8> texture;
    if (FAILED(pDevice->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height), 1,
                                      D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture)) ||
        !texture)
        return nullptr;
    const D3DFORMAT* depthFormat = std::find_if(
        std::begin(RENDER_TARGET_DEPTH_CANDIDATES), std::end(RENDER_TARGET_DEPTH_CANDIDATES),
        [&](D3DFORMAT candidate) {
            return SUCCEEDED(pD3D->CheckDeviceFormat(oAdapter.nOrdinal, oAdapter.caps.DeviceType,
                                                     oCurrentMode.Format, D3DUSAGE_DEPTHSTENCIL,
                                                     D3DRTYPE_SURFACE, candidate)) &&
                   SUCCEEDED(pD3D->CheckDepthStencilMatch(oAdapter.nOrdinal, oAdapter.caps.DeviceType,
                                                          oCurrentMode.Format, D3DFMT_A8R8G8B8, candidate));
        });
    if (depthFormat == std::end(RENDER_TARGET_DEPTH_CANDIDATES))
        return nullptr;
    CComPtr<IDirect3DSurface8> depthStencil;
    if (FAILED(pDevice->CreateDepthStencilSurface(static_cast<UINT>(width), static_cast<UINT>(height),
                                                  *depthFormat, D3DMULTISAMPLE_NONE, &depthStencil)) ||
        !depthStencil)
        return nullptr;
    CComPtr<IDirect3DSurface8> surface = SurfaceLevel0(texture.Get());
    auto* target =
        surface ? CreateFromFactory<CRenderTargetTexture>(CLASS_ID_RENDER_TARGET_TEXTURE) : nullptr;
    if (target == nullptr)
        return nullptr;
    target->TakeD3DTexture(texture.Get());
    D3DSURFACE_DESC level0 = {};
    if (!target->HasKnownSize() && SUCCEEDED(texture->GetLevelDesc(0, &level0)))
        target->Describe(static_cast<int>(level0.Width), static_cast<int>(level0.Height),
                         target->GetFormat());
    target->SetEstimatedSize(ClampedBytes(static_cast<double>(RENDER_TARGET_BYTES_PER_PIXEL) *
                                          target->GetWidth(0) * target->GetHeight(0)));
    target->TakeSurfaces(surface.Get(), depthStencil.Get());
    return target;
}

bool CGraphicsEngine::CopyTexture(IGFXTexture* source, IGFXTexture* destination, bool useUpdate) {
    IDirect3DTexture8* from = source != nullptr ? source->GetD3DTexture() : nullptr;
    IDirect3DTexture8* to = destination != nullptr ? destination->GetD3DTexture() : nullptr;
    if (!pDevice || from == nullptr || to == nullptr)
        return false;
    if (useUpdate) {
        pDevice->UpdateTexture(from, to);
        return true;
    }
    CComPtr<IDirect3DSurface8> fromSurface = SurfaceLevel0(from);
    CComPtr<IDirect3DSurface8> toSurface = SurfaceLevel0(to);
    if (fromSurface && toSurface)
        pDevice->CopyRects(fromSurface.Get(), nullptr, 0, toSurface.Get(), nullptr);
    return true;
}

bool CGraphicsEngine::SetRenderTarget(IGFXRTexture* target) {
    if (target == pRenderTarget.Get())
        return true;
    auto* ours = dynamic_cast<CRenderTargetTexture*>(target);
    if (!pDevice || (target != nullptr && ours == nullptr))
        return false;
    if (ours != nullptr) {
        // A target still bound as a texture would be read while drawn into.
        for (int stage = 0; stage < STAGE_COUNT; ++stage)
            SetTexture(stage, nullptr);
        pDevice->SetRenderTarget(ours->GetSurface(), ours->GetDepthStencil());
    } else if (pRenderTargetSurface) {
        pDevice->SetRenderTarget(pRenderTargetSurface.Get(), pDepthStencilSurface.Get());
    }
    pRenderTarget = target;
    return true;
}

bool CGraphicsEngine::SetTexture(int stage, IGFXBaseTexture* texture) {
    if (!pDevice || stage < 0 || stage >= STAGE_COUNT)
        return false;
    if (vStageTextures.size() <= static_cast<size_t>(stage))
        vStageTextures.resize(static_cast<size_t>(stage) + 1, STAGE_NEVER_SET);
    if (vStageTextures[static_cast<size_t>(stage)] == texture)
        return true;
    vStageTextures[static_cast<size_t>(stage)] = texture;
    IDirect3DTexture8* d3dTexture = nullptr;
    if (auto* loaded = dynamic_cast<CTexture*>(texture)) {
        loaded->SetLastUseFrame(nFrame);
        d3dTexture = loaded->GetD3DTexture();
    } else if (auto* target = dynamic_cast<CRenderTargetTexture*>(texture)) {
        d3dTexture = target->GetD3DTexture();
    }
    pDevice->SetTexture(static_cast<DWORD>(stage), d3dTexture);
    return true;
}

void CGraphicsEngine::GetMaxTextureSize(int* width, int* height) const {
    *width = static_cast<int>(std::min<DWORD>(oAdapter.caps.MaxTextureWidth, INT_MAX));
    *height = static_cast<int>(std::min<DWORD>(oAdapter.caps.MaxTextureHeight, INT_MAX));
}
