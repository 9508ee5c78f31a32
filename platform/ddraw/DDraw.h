#pragma once
// The DirectDraw 7 object, as far as the graphics module asks it how much
// video memory the display has. Linux has no such query: the answers come
// from the process setting "DirectDraw.VideoMemory", and without it there is
// no DirectDraw at all (DirectDrawCreateEx fails), as on a machine whose
// display has no DirectDraw driver.
//
// The setting holds up to three items, separated by spaces, each
// "<kind>=<total>/<free>" with decimal byte counts, for example
//     local=16777216/8388608 texture=33554432/33554432
// The kinds are "local" (DDSCAPS_VIDEOMEMORY), "nonlocal"
// (DDSCAPS_NONLOCALVIDMEM) and "texture" (DDSCAPS_TEXTURE); the query for a
// kind that the setting leaves out fails.
//
// Callers reach the layer as Windows code reaches the system's DirectDraw:
// LoadLibraryA("ddraw.dll") and GetProcAddress("DirectDrawCreateEx"), after
// RegisterDirectDrawLibrary has put "ddraw.dll" into the module's table of
// system libraries.

#include "platform/com/Unknown.h"
#include "platform/win32/Types.h"

constexpr const char* DIRECTDRAW_VIDEO_MEMORY_SETTING = "DirectDraw.VideoMemory";

constexpr HRESULT DD_OK = S_OK;
constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
constexpr HRESULT DDERR_INVALIDCAPS = static_cast<HRESULT>(0x88760064);
constexpr HRESULT DDERR_INVALIDDIRECTDRAWGUID = static_cast<HRESULT>(0x88760231);
constexpr HRESULT DDERR_NODIRECTDRAWHW = static_cast<HRESULT>(0x88760235);

constexpr DWORD DDSCAPS_TEXTURE = 0x1000;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x4000;
constexpr DWORD DDSCAPS_NONLOCALVIDMEM = 0x20000000;

struct DDSCAPS2 {
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwCaps3;
    DWORD dwCaps4;
};

inline constexpr IID IID_IDirectDraw7 = {
    0x15E65EC0, 0x3B9C, 0x11D2, {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};

class IDirectDraw7 : public IUnknown {
public:
    // The memory of the kind that caps->dwCaps names: exactly one of
    // DDSCAPS_VIDEOMEMORY, DDSCAPS_NONLOCALVIDMEM and DDSCAPS_TEXTURE (the
    // other words are not looked at). DDERR_INVALIDCAPS for another value or a
    // kind the display does not report, DDERR_INVALIDPARAMS for a null
    // pointer; the counts are written only on success.
    virtual HRESULT GetAvailableVidMem(DDSCAPS2* caps, DWORD* total, DWORD* free) = 0;

protected:
    ~IDirectDraw7() = default;
};

// The DirectDraw object of the primary display (driver null) in *object, with
// one reference. DDERR_NODIRECTDRAWHW when the setting is unset and
// DDERR_INVALIDPARAMS when it cannot be read; then E_NOINTERFACE for an iid
// other than IID_IDirectDraw7 or IID_IUnknown. DDERR_INVALIDDIRECTDRAWGUID
// for any other driver, CLASS_E_NOAGGREGATION for an outer unknown. *object
// is null on failure.
HRESULT DirectDrawCreateEx(GUID* driver, void** object, REFIID iid, IUnknown* outer);
using DirectDrawCreateExFunction = HRESULT (*)(GUID* driver, void** object, REFIID iid, IUnknown* outer);

// Makes "ddraw.dll", with its export "DirectDrawCreateEx", loadable in the
// calling module; any number of calls.
void RegisterDirectDrawLibrary();
