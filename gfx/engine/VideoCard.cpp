// Which card the first adapter is, for the few settings the game tunes by card.
#include "gfx/engine/GraphicsEngine.h"

namespace {

// A device matches when the vendor is equal and the device id equals the entry's under its mask,
// so one entry can cover a whole range of ids.
struct SVideoCardEntry {
    DWORD vendor;
    DWORD device;
    DWORD mask;
    int code;
};

constexpr DWORD VENDOR_NVIDIA = 0x10DE;
constexpr DWORD VENDOR_ATI = 0x1002;

// Searched from the top, the first match winning. Device 0x0112 of the first vendor, masked with
// 0x0FF0, gives 0x0110 and so code 3.
constexpr SVideoCardEntry VIDEO_CARDS[] = {
    {VENDOR_NVIDIA, 0x0100, 0x0FF0, 1}, {VENDOR_NVIDIA, 0x0110, 0x0FF0, 3},
    {VENDOR_NVIDIA, 0x01A0, 0x0FF0, 3}, {VENDOR_NVIDIA, 0x0150, 0x0FF0, 2},
    {VENDOR_NVIDIA, 0x0170, 0x0FF0, 6}, {VENDOR_NVIDIA, 0x0200, 0x0FF0, 4},
    {VENDOR_NVIDIA, 0x0250, 0x0FF0, 5}, {VENDOR_NVIDIA, 0x0280, 0x0FF0, 5},
    {VENDOR_NVIDIA, 0x0300, 0x0FF0, 7}, {VENDOR_ATI, 0x5159, 0xFFFF, 8},
    {VENDOR_ATI, 0x5144, 0xFFFF, 8},    {VENDOR_ATI, 0x5157, 0xFFFF, 8},
    {VENDOR_ATI, 0x4900, 0xFF00, 9},    {VENDOR_ATI, 0x514C, 0xFFFF, 10},
    {VENDOR_ATI, 0x4100, 0xFF00, 11},   {VENDOR_ATI, 0x4E00, 0xFF00, 12},
};

constexpr int UNKNOWN_CARD = 0;

}  // namespace

int CGraphicsEngine::GetVideoCard() {
    // A local reference: when the engine has no Direct3D object yet, one is made for this call
    // alone and released on return, while pD3D stays as it was.
    CComPtr<IDirect3D8> d3d = pD3D;
    if (!d3d)
        *&d3d = Direct3DCreate8(D3D_SDK_VERSION);
    D3DADAPTER_IDENTIFIER8 identifier = {};
    if (!d3d || FAILED(d3d->GetAdapterIdentifier(0, 0, &identifier)))
        return UNKNOWN_CARD;
    for (const SVideoCardEntry& entry : VIDEO_CARDS)
        if (entry.vendor == identifier.VendorId &&
            (identifier.DeviceId & entry.mask) == (entry.device & entry.mask))
            return entry.code;
    return UNKNOWN_CARD;
}
