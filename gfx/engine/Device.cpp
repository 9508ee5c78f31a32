// The engine's life with Direct3D: choosing the adapter, creating and
// resetting the device, and what a new device is told first.
#include <cstdio>

#include "base/KavioBinding.h"
#include "gfx/engine/GraphicsEngine.h"
#include "gfx/meshes/MeshManager.h"
#include "gfx/textures/TextureManager.h"
#include "kavio/IGlobalVars.h"
#include "platform/win32/Window.h"

namespace {

// Direct3D without a device: the adapters to choose from.
CComPtr<IDirect3D8> CreateDirect3D() {
    // Direct3DCreate8 hands back an interface with one reference already counted, or null on
    // failure. The result is therefore written straight into the pointer's storage, and both
    // callers in Init test it for null.
    CComPtr<IDirect3D8> d3d;
    *&d3d = Direct3DCreate8(D3D_SDK_VERSION);
    return d3d;
}

// Global variables are set as text, so a flag becomes "1" or "0" and the small buffer is ample.
void SetCapsVariable(IGlobalVars* vars, const char* name, bool on) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", on ? 1 : 0);
    vars->SetVar(name, text);
}

// The manager registered under `id` when it is this module's own.
template <class Manager>
Manager* RegisteredManager(int id) {
    // The cast gives null when another implementation is registered under the id, so callers can
    // use methods the shared interface lacks and skip managers that are not ours.
    return dynamic_cast<Manager*>(FindSingleton<IRefCount>(id));
}

}  // namespace

CGraphicsEngine::CGraphicsEngine() = default;

// Buffers belong to the device, so they go before Done releases the device and Direct3D itself.
CGraphicsEngine::~CGraphicsEngine() {
    ReleaseBuffers();
    Done();
}

// Brings the engine back to a state from which Init can start again. The buffers and the device go
// first, because the fields cleared afterwards describe them.
void CGraphicsEngine::ClearContents() {
    ReleaseBuffers();
    Done();
    pFont.Reset();
    pRenderTarget.Reset();
    hWindow = nullptr;
    oAdapter = {};
    oCurrentMode = {};
    oDesktopMode = {};
    oPresentParameters = {};
    oScreenRect = {};
    // -1 means no depth-stencil buffer, the same value SetupPresentParameters stores for a
    // negative request; 0 would mean depth without stencil.
    nStencilBits = -1;
    fBrightness = fContrast = fGamma = 0;
    oViewport = {};
    vViewportStack.clear();
    oView = oViewRotation = oInverseView = oProjection = oViewportMatrix = oScreenToWorld = {};
    bIn2D = false;
    oSavedView = oSavedInverseView = oSavedViewRotation = {};
    bOptBuffers = false;
    vStageTextures.clear();
    nFrame = nVertexCounter = nPrimitiveCounter = 0;
    mRenderStatePresets.clear();
}

// Picks the adapter whose description matches exactly. A null or empty description falls back to
// ChooseDefaultAdapter, and an unknown one fails. No device is made here: that waits for SetMode,
// which needs the adapter, window and Direct3D object stored below.
bool CGraphicsEngine::Init(const char* adapterDescription, HWND window) {
    std::vector<SAdapterInfo> adapters;
    {
        // This Direct3D object serves the enumeration only and is released at the end of the
        // block; the one the engine keeps is created below, once an adapter is settled.
        CComPtr<IDirect3D8> d3d = CreateDirect3D();
        if (!d3d)
            return false;
        adapters = EnumerateAdapters(d3d.Get());
    }
    std::string description = adapterDescription != nullptr ? adapterDescription : "";
    if (description.empty())
        description = ChooseDefaultAdapter(adapters);
    if (description.empty())
        return false;
    const SAdapterInfo* chosen = nullptr;
    for (const SAdapterInfo& candidate : adapters)
        if (candidate.sDescription == description) {
            // With two identical cards the descriptions are equal and the first one listed is
            // used.
            chosen = &candidate;
            break;
        }
    if (chosen == nullptr)
        return false;
    // Copied, because `chosen` points into the local list, which dies on return.
    oAdapter = *chosen;
    hWindow = window;
    pD3D = CreateDirect3D();
    if (!pD3D)
        return false;
    BuildRenderStatePresets(mRenderStatePresets);
    return true;
}

bool CGraphicsEngine::Done() {
    pDepthStencilSurface.Reset();
    pRenderTargetSurface.Reset();
    pDevice.Reset();
    pD3D.Reset();
    return true;
}

bool CGraphicsEngine::SetMode(int width, int height, int bitsPerPixel, int stencilBits, int windowMode,
                              int frequency) {
    // The desktop mode is read only while there is no device, since a full-screen device would
    // make the adapter report its own mode instead. ChooseFullScreenMode later compares refresh
    // rates with it.
    if (pD3D && !pDevice && FAILED(pD3D->GetAdapterDisplayMode(oAdapter.nOrdinal, &oDesktopMode)))
        oDesktopMode = {};
    if (!pD3D || !SetupPresentParameters(width, height, bitsPerPixel, stencilBits, windowMode, frequency))
        return false;
    // SetupPresentParameters must have run: it fills oCurrentMode, which in a window may be
    // smaller than the size asked for.
    oScreenRect = RECT{0, 0, static_cast<LONG>(oCurrentMode.Width), static_cast<LONG>(oCurrentMode.Height)};
    ApplyMode();
    // A reset that fails is retried by the next IsDeviceReady; a device that
    // could not be created leaves nothing to draw on.
    return static_cast<bool>(pDevice);
}

// Resets the existing device, or creates one when there is none, from the parameters
// SetupPresentParameters prepared. A failed reset keeps the device but leaves its resources
// unloaded and both surface pointers empty.
bool CGraphicsEngine::ApplyMode() {
    // Direct3D 8 refuses to reset while references to the back buffer or depth surface are held,
    // so both are dropped first and fetched again at the end.
    pRenderTargetSurface.Reset();
    pDepthStencilSurface.Reset();
    if (!pD3D)
        return false;
    if (pDevice) {
        ReleaseDeviceResources();
        if (FAILED(pDevice->Reset(&oPresentParameters)))
            return false;
        // A reset returns the device to its default states and transforms, so these are sent
        // again, with the shared resources reloaded in between.
        ApplyDefaultStates();
        ReloadSharedResources();
        ResendTransforms();
    } else {
        const HRESULT created = pD3D->CreateDevice(oAdapter.nOrdinal, oAdapter.caps.DeviceType, hWindow,
                                                   oAdapter.nVertexProcessing, &oPresentParameters, &pDevice);
        // Needs Direct3D, the adapter's caps and the back buffer format, but no device, so the
        // variables are written even when creation failed.
        WriteCapsVariables();
        if (FAILED(created) || !pDevice) {
            pDevice.Reset();
            return false;
        }
        ApplyDefaultStates();
    }
    pDevice->GetRenderTarget(&pRenderTargetSurface);
    if (FAILED(pDevice->GetDepthStencilSurface(&pDepthStencilSurface)))
        pDepthStencilSurface.Reset();
    SetWindowPos(hWindow, HWND_NOTOPMOST, 0, 0, static_cast<int>(oPresentParameters.BackBufferWidth),
                 static_cast<int>(oPresentParameters.BackBufferHeight), SWP_SHOWWINDOW);
    return true;
}

void CGraphicsEngine::ReleaseDeviceResources() {
    ReleaseBuffers();
    // The device keeps its own references to the bound stream, indices and textures. Unless they
    // are unbound, released buffers would live on and make the reset fail.
    pDevice->SetStreamSource(0, nullptr, 4);
    pDevice->SetIndices(nullptr, 0);
    for (DWORD stage = 0; stage < oAdapter.caps.MaxSimultaneousTextures; ++stage)
        pDevice->SetTexture(stage, nullptr);
    UnloadSharedResources();
}

void CGraphicsEngine::UnloadSharedResources() {
    if (auto* textures = RegisteredManager<CTextureManager>(SINGLETON_TEXTURE_MANAGER))
        textures->UnloadAll();
    if (auto* meshes = RegisteredManager<CMeshManager>(SINGLETON_MESH_MANAGER))
        meshes->UnloadAll();
}

void CGraphicsEngine::ReloadSharedResources() {
    if (auto* textures = RegisteredManager<CTextureManager>(SINGLETON_TEXTURE_MANAGER))
        textures->ReloadHeaders();
    if (auto* meshes = RegisteredManager<CMeshManager>(SINGLETON_MESH_MANAGER))
        meshes->ReloadAll();
}

// Publishes what the adapter can do as global variables; without a registered variable store it
// does nothing.
void CGraphicsEngine::WriteCapsVariables() {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    if (vars == nullptr)
        return;
    const D3DCAPS8& caps = oAdapter.caps;
    SetCapsVariable(vars, "GFX.Caps.Gamma.Calibrate", (caps.Caps2 & D3DCAPS2_CANCALIBRATEGAMMA) != 0);
    SetCapsVariable(vars, "GFX.Caps.Gamma.Fullscreen", (caps.Caps2 & D3DCAPS2_FULLSCREENGAMMA) != 0);
    SetCapsVariable(vars, "GFX.Caps.Texture.NonPow2Conditional",
                    (caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) != 0);
    // The POW2 flag states a restriction, so this variable is 1 when the flag is absent. A card
    // with both POW2 and NONPOW2CONDITIONAL gets 0 here and 1 in the variable above.
    SetCapsVariable(vars, "GFX.Caps.Texture.NonPow2", (caps.TextureCaps & D3DPTEXTURECAPS_POW2) == 0);
    SetCapsVariable(vars, "GFX.Caps.Texture.SquareOnly",
                    (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0);
    auto textureFormatOK = [&](D3DFORMAT format) {
        return SUCCEEDED(pD3D->CheckDeviceFormat(oAdapter.nOrdinal, D3DDEVTYPE_HAL,
                                                 oPresentParameters.BackBufferFormat, 0, D3DRTYPE_TEXTURE,
                                                 format));
    };
    bool dxt = true;
    // One variable stands for all five formats, so a single unsupported one makes it 0.
    for (D3DFORMAT format : {D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3, D3DFMT_DXT4, D3DFMT_DXT5})
        dxt = textureFormatOK(format) && dxt;
    SetCapsVariable(vars, "GFX.Caps.Texture.Format.DXT", dxt);
    static constexpr struct {
        const char* name;
        D3DFORMAT format;
    } textureFormats[] = {
        {"GFX.Caps.Texture.Format.ARGB8888", D3DFMT_A8R8G8B8},
        {"GFX.Caps.Texture.Format.ARGB0565", D3DFMT_R5G6B5},
        {"GFX.Caps.Texture.Format.ARGB1555", D3DFMT_A1R5G5B5},
        {"GFX.Caps.Texture.Format.ARGB4444", D3DFMT_A4R4G4B4},
    };
    for (const auto& entry : textureFormats)
        SetCapsVariable(vars, entry.name, textureFormatOK(entry.format));
}

// Sets what a new or freshly reset device needs: the full viewport, unfiltered textures, alpha
// blending and no lighting. With these blend factors a source alpha of 25% gives a quarter source
// and three quarters background.
void CGraphicsEngine::ApplyDefaultStates() {
    SetViewportSize(static_cast<int>(oCurrentMode.Width), static_cast<int>(oCurrentMode.Height));
    for (DWORD stage = 0; stage < oAdapter.caps.MaxSimultaneousTextures; ++stage) {
        pDevice->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTEXF_POINT);
        pDevice->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTEXF_POINT);
    }
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
}

// Records the position only and does not move the window. The size is kept: a rectangle of 0, 0,
// 800, 600 moved to 10, 20 becomes 10, 20, 810, 620.
int CGraphicsEngine::SetWindowPosition(int x, int y) {
    const LONG width = oScreenRect.right - oScreenRect.left;
    const LONG height = oScreenRect.bottom - oScreenRect.top;
    oScreenRect = RECT{x, y, x + width, y + height};
    return 1;
}

RECT* CGraphicsEngine::GetScreenRect(RECT* rect) {
    *rect = oScreenRect;
    return rect;
}
