#pragma once
// The display adapters Direct3D offers that the engine can draw with, each
// with the display modes it can show full screen.

#include <string>
#include <vector>

#include "gfx/IGFX.h"
#include "platform/d3d8/D3D8.h"

struct SAdapterInfo {
    std::string sDriverName;
    // The adapter is addressed by this text.
    std::string sDescription;
    GUID deviceIdentifier = {};
    UINT nOrdinal = 0;
    std::vector<D3DDISPLAYMODE> displayModes;
    // Filled by IGFX::GetDisplayModes; the engine hands out its storage.
    std::vector<SDisplayMode> listedModes;
    D3DCAPS8 caps = {};
    DWORD nVertexProcessing = 0;
};

// The usable adapters of a Direct3D object, in ordinal order.
std::vector<SAdapterInfo> EnumerateAdapters(IDirect3D8* d3d);

// The description of the adapter to use when the program names none; empty
// when there is no adapter.
std::string ChooseDefaultAdapter(const std::vector<SAdapterInfo>& adapters);
