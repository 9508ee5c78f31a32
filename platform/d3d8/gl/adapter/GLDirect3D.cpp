/*
 * Implements the adapter queries of Direct3D over one GL adapter and hands device creation to
 * CGLDevice. CreateGLDirect3D starts SDL, probes GL, and only on success builds the object, which
 * keeps its own copy of the probe's result and a list of modes read at construction. The Check
 * methods answer from that copy and the format tables, without calling GL again. An adapter number
 * other than 0 is an invalid call, while a device type or format the layer does not offer is
 * reported as not available.
 */
#include "platform/d3d8/gl/adapter/GLDirect3D.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/d3d8/gl/adapter/DisplayModes.h"
#include "platform/d3d8/gl/adapter/FormatSupport.h"
#include "platform/d3d8/gl/context/GLAdapter.h"
#include "platform/d3d8/gl/context/GLWindow.h"
#include "platform/d3d8/gl/context/SpareWindow.h"
#include "platform/d3d8/gl/device/GLDevice.h"
#include "platform/d3d8/gl/fixedfunction/ProgramKey.h"
#include "platform/d3d8/gl/resources/D3DObject.h"

namespace {

constexpr UINT ADAPTER = 0;

// Generous for a software rasteriser too; GL itself sets no such limits.
constexpr DWORD MAX_PRIMITIVE_COUNT = 0xFFFFF;
constexpr DWORD MAX_VERTEX_INDEX = 0xFFFFFF;

class CGLDirect3D final : public CTD3DObject<IDirect3D8> {
public:
    // Members are built in the order of their declaration, so oVideo has started SDL by the time
    // ListDisplayModes asks it for the modes.
    explicit CGLDirect3D(const SGLAdapter& adapter) : oAdapter(adapter), vModes(ListDisplayModes()) {}

    UINT GetAdapterCount() override { return 1; }

    HRESULT GetAdapterIdentifier(UINT adapter, DWORD /*flags*/, D3DADAPTER_IDENTIFIER8* identifier) override {
        if (adapter != ADAPTER || identifier == nullptr)
            return D3DERR_INVALIDCALL;
        // Fields not filled below stay zero, so the caller never reads leftovers from its own
        // memory.
        std::memset(identifier, 0, sizeof *identifier);
        // GL's version string stands in for the driver name, and snprintf cuts a long one to fit
        // while still ending it with a zero.
        std::snprintf(identifier->Driver, sizeof identifier->Driver, "%s", oAdapter.version.c_str());
        std::snprintf(identifier->Description, sizeof identifier->Description, "%s",
                      oAdapter.renderer.c_str());
        return D3D_OK;
    }

    UINT GetAdapterModeCount(UINT adapter) override {
        // An unknown adapter has no modes: this method has no error code to return, so 0 says it.
        return adapter == ADAPTER ? static_cast<UINT>(vModes.size()) : 0;
    }

    HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) override {
        // Valid modes run from 0 to the count less one; the unsigned comparison leaves no negative
        // case to check.
        if (adapter != ADAPTER || mode >= vModes.size() || displayMode == nullptr)
            return D3DERR_INVALIDCALL;
        *displayMode = vModes[mode];
        return D3D_OK;
    }

    // Asks SDL anew at each call, unlike the stored mode list, so a change of the desktop's mode
    // shows here.
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) override {
        if (adapter != ADAPTER || displayMode == nullptr)
            return D3DERR_INVALIDCALL;
        *displayMode = CurrentDisplayMode();
        return D3D_OK;
    }

    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                            D3DFORMAT backBufferFormat, BOOL /*windowed*/) override {
        if (adapter != ADAPTER)
            return D3DERR_INVALIDCALL;
        // The windowed flag plays no part: the same pairs of formats are accepted in a window and
        // in full screen.
        return Available(type == D3DDEVTYPE_HAL && IsBackBufferFormat(displayFormat, backBufferFormat));
    }

    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override {
        if (adapter != ADAPTER)
            return D3DERR_INVALIDCALL;
        if (type != D3DDEVTYPE_HAL || !IsDisplayFormat(adapterFormat))
            return D3DERR_NOTAVAILABLE;
        const bool surface = resourceType == D3DRTYPE_SURFACE;
        const bool texture = resourceType == D3DRTYPE_TEXTURE;
        // Only these two usage bits choose the case; other bits in usage are ignored. Asking for
        // D24S8 with D3DUSAGE_DEPTHSTENCIL succeeds as a surface and is refused as a texture.
        switch (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) {
            case D3DUSAGE_DEPTHSTENCIL:
                return Available(surface && oAdapter.SupportsDepth(checkFormat));
            case D3DUSAGE_RENDERTARGET:
                return Available((surface || texture) && IsRenderTargetFormat(checkFormat));
            // Neither bit set means a plain surface or texture, where the DXT formats depend on
            // what the probe found.
            case 0:
                return Available((surface || texture) && IsTextureFormat(checkFormat, oAdapter.hasS3tc));
            // Both bits at once: no format can be a render target and a depth buffer together.
            default:
                return D3DERR_NOTAVAILABLE;
        }
    }

    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) override {
        if (adapter != ADAPTER)
            return D3DERR_INVALIDCALL;
        // The colour and depth formats are checked each on its own, so any accepted render target
        // goes with any depth format the driver can make. R5G6B5 with D24S8 is therefore a match.
        return Available(type == D3DDEVTYPE_HAL && IsDisplayFormat(adapterFormat) &&
                         IsRenderTargetFormat(renderTargetFormat) &&
                         oAdapter.SupportsDepth(depthStencilFormat));
    }

    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override {
        if (adapter != ADAPTER || caps == nullptr)
            return D3DERR_INVALIDCALL;
        if (type != D3DDEVTYPE_HAL)
            return D3DERR_NOTAVAILABLE;
        *caps = D3DCAPS8{};
        // The structure was just zeroed, so a capability not set below reads as absent. Add a flag
        // here only together with the code that honours it.
        caps->DeviceType = D3DDEVTYPE_HAL;
        caps->AdapterOrdinal = ADAPTER;
        // The ramp applies to every frame shown; there is no calibrator.
        caps->Caps2 = D3DCAPS2_FULLSCREENGAMMA;
        caps->PresentationIntervals = D3DPRESENT_INTERVAL_ONE;
        caps->DevCaps = D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_HWTRANSFORMANDLIGHT |
                        D3DDEVCAPS_TEXTURESYSTEMMEMORY | D3DDEVCAPS_TEXTUREVIDEOMEMORY;
        // GL 3.3 takes textures of any size, so no POW2 and no SQUAREONLY.
        caps->TextureCaps = 0;
        // The probe's limit serves for both sides, as GL has a single maximum for the width and
        // height of a 2D texture.
        caps->MaxTextureWidth = static_cast<DWORD>(oAdapter.maxTextureSize);
        caps->MaxTextureHeight = static_cast<DWORD>(oAdapter.maxTextureSize);
        // These limits come from the layer's own constants rather than the driver, so they must
        // agree with the arrays and shaders sized by them.
        caps->MaxSimultaneousTextures = MAX_TEXTURE_STAGES;
        caps->MaxActiveLights = MAX_ACTIVE_LIGHTS;
        caps->MaxPrimitiveCount = MAX_PRIMITIVE_COUNT;
        caps->MaxVertexIndex = MAX_VERTEX_INDEX;
        caps->MaxStreams = MAX_VERTEX_STREAMS;
        // Direct3D's own shaders are not taken: versions 0.
        return D3D_OK;
    }

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND /*focusWindow*/, DWORD /*behaviorFlags*/,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override {
        // The out pointer is checked first because it is cleared next; after that, the refusals
        // below leave the caller with null rather than a stale pointer.
        if (device == nullptr)
            return D3DERR_INVALIDCALL;
        *device = nullptr;
        if (adapter != ADAPTER)
            return D3DERR_INVALIDCALL;
        if (type != D3DDEVTYPE_HAL)
            return D3DERR_NOTAVAILABLE;
        // The parameters go on unchecked: their validation, and the result the caller gets, are up
        // to CGLDevice::Create.
        return CGLDevice::Create(oAdapter, parameters, device);
    }

private:
    static HRESULT Available(bool available) { return available ? D3D_OK : D3DERR_NOTAVAILABLE; }

    // First: the modes are read from SDL, and SDL stops last.
    CSdlVideo oVideo;
    // Before SDL stops, the probe's window goes with the last object.
    CSpareWindowUse oSpareWindowUse;
    // A copy, since the probe's result is a local of CreateGLDirect3D and is gone once that
    // returns.
    SGLAdapter oAdapter;
    // Read once, so that the count and the indices a caller walks through agree for the object's
    // whole life.
    std::vector<D3DDISPLAYMODE> vModes;
};

}  // namespace

IDirect3D8* CreateGLDirect3D() {
    // Keeps SDL started from the probe into the object, rather than stopping
    // and starting it again between them.
    const CSdlVideo video;
    // Keeps the probe's window for the object made next.
    const CSpareWindowUse spareWindowUse;
    // Without SDL's video there is nothing to probe, and both failures end in the same null
    // result.
    const std::optional<SGLAdapter> adapter = video.IsStarted() ? ProbeGLAdapter() : std::nullopt;
    if (!adapter)
        return nullptr;
    // The object is complete before the two locals above are destroyed, so its own members have
    // taken over their holds by then.
    return new CGLDirect3D(*adapter);
}
