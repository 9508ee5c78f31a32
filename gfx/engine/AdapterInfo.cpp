/*
 * Builds the list of hardware adapters the engine can draw with, then picks a default from it.
 * Each adapter passes an identifier, capability and usability check before its full-screen modes
 * are gathered and filtered. The choice works on the finished list alone and yields a description,
 * not an ordinal.
 */
#include "gfx/engine/AdapterInfo.h"

#include <algorithm>
#include <cstring>

namespace {

// One of these bits is enough: textures may live in system, video or non-local video memory.
constexpr DWORD TEXTURE_MEMORY_CAPS =
    D3DDEVCAPS_TEXTURESYSTEMMEMORY | D3DDEVCAPS_TEXTUREVIDEOMEMORY | D3DDEVCAPS_TEXTURENONLOCALVIDMEM;
constexpr UINT MIN_MODE_WIDTH = 640;
constexpr UINT MIN_MODE_HEIGHT = 400;

bool IsUsable(const D3DCAPS8& caps) {
    return caps.DeviceType == D3DDEVTYPE_HAL && (caps.DevCaps & D3DDEVCAPS_HWRASTERIZATION) != 0 &&
           (caps.DevCaps & TEXTURE_MEMORY_CAPS) != 0;
}

// Full-screen modes the adapter renders into; of modes that differ only in
// refresh rate the last enumerated stays, unless an earlier one is faster.
std::vector<D3DDISPLAYMODE> EnumerateModes(IDirect3D8* d3d, UINT ordinal) {
    std::vector<D3DDISPLAYMODE> kept;
    const UINT count = d3d->GetAdapterModeCount(ordinal);
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode = {};
        if (FAILED(d3d->EnumAdapterModes(ordinal, i, &mode)))
            continue;
        if (mode.Width < MIN_MODE_WIDTH || mode.Height < MIN_MODE_HEIGHT)
            continue;
        // Display and back buffer share one format here, and FALSE asks about full-screen use. The
        // second check makes sure surfaces of that format can be render targets.
        if (FAILED(d3d->CheckDeviceType(ordinal, D3DDEVTYPE_HAL, mode.Format, mode.Format, FALSE)) ||
            FAILED(d3d->CheckDeviceFormat(ordinal, D3DDEVTYPE_HAL, mode.Format, D3DUSAGE_RENDERTARGET,
                                          D3DRTYPE_SURFACE, mode.Format)))
            continue;
        // Modes arriving at 60, 75 and 85 Hz leave only 85, since each newcomer removes equal or
        // slower twins. A faster earlier entry stays beside the newcomer, so 75 then 60 keeps
        // both.
        std::erase_if(kept, [&](const D3DDISPLAYMODE& old) {
            return old.Width == mode.Width && old.Height == mode.Height && old.Format == mode.Format &&
                   old.RefreshRate <= mode.RefreshRate;
        });
        kept.push_back(mode);
    }
    return kept;
}

}  // namespace

std::vector<SAdapterInfo> EnumerateAdapters(IDirect3D8* d3d) {
    std::vector<SAdapterInfo> adapters;
    const UINT count = d3d->GetAdapterCount();
    for (UINT ordinal = 0; ordinal < count; ++ordinal) {
        D3DADAPTER_IDENTIFIER8 identifier = {};
        D3DCAPS8 caps = {};
        // A rejected adapter leaves no entry, so a position in the list can differ from the
        // Direct3D ordinal; that is why the ordinal is stored with each entry.
        if (FAILED(d3d->GetAdapterIdentifier(ordinal, D3DENUM_NO_WHQL_LEVEL, &identifier)) ||
            FAILED(d3d->GetDeviceCaps(ordinal, D3DDEVTYPE_HAL, &caps)) || !IsUsable(caps))
            continue;
        // The reference holds only until the next emplace_back may move the storage, so it is used
        // within this pass alone.
        SAdapterInfo& adapter = adapters.emplace_back();
        // The length is bounded by the array size, so a name that fills its array without a
        // terminator is not read past its end.
        adapter.sDriverName.assign(identifier.Driver, strnlen(identifier.Driver, sizeof(identifier.Driver)));
        adapter.sDescription.assign(identifier.Description,
                                    strnlen(identifier.Description, sizeof(identifier.Description)));
        adapter.deviceIdentifier = identifier.DeviceIdentifier;
        adapter.nOrdinal = ordinal;
        adapter.displayModes = EnumerateModes(d3d, ordinal);
        adapter.caps = caps;
        // Without hardware transform and lighting, the device has to be created with software
        // vertex processing.
        adapter.nVertexProcessing = (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0
                                        ? D3DCREATE_HARDWARE_VERTEXPROCESSING
                                        : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    }
    return adapters;
}

std::string ChooseDefaultAdapter(const std::vector<SAdapterInfo>& adapters) {
    // These pointers lead into the caller's list, which must stay unchanged while they are in use.
    std::vector<const SAdapterInfo*> candidates;
    for (const SAdapterInfo& adapter : adapters)
        if ((adapter.caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0)
            candidates.push_back(&adapter);
    // With no hardware transform and lighting anywhere, the last adapter enumerated is taken.
    if (candidates.empty())
        return adapters.empty() ? std::string() : adapters.back().sDescription;
    // Stable, so that of equal adapters the one enumerated last wins.
    std::stable_sort(candidates.begin(), candidates.end(), [](const SAdapterInfo* a, const SAdapterInfo* b) {
        // The vertex shader version decides first and the pixel shader version only breaks ties.
        // The order is ascending, so the best candidate ends up at the back.
        if (a->caps.VertexShaderVersion != b->caps.VertexShaderVersion)
            return a->caps.VertexShaderVersion < b->caps.VertexShaderVersion;
        return a->caps.PixelShaderVersion < b->caps.PixelShaderVersion;
    });
    return candidates.back()->sDescription;
}
