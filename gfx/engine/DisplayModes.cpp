// The presentation parameters of a requested mode, the modes offered to the
// player and the bits of a display format.
#include <algorithm>

#include "base/GlobalVar.h"
#include "gfx/engine/Formats.h"
#include "gfx/engine/GraphicsEngine.h"

namespace {

// Any other window mode value is treated as full screen.
constexpr int WINDOW_MODE_WINDOWED = 2;
// As a frequency this asks for the refresh rate of the mode that was found, rather than for 1 Hz.
constexpr int FREQUENCY_BEST = 1;
// Refresh rates above this are no real monitor's.
constexpr UINT MAX_REFRESH_RATE = 1000;
constexpr int NO_LIMIT = 1000000;
constexpr int LISTED_MIN_WIDTH = 640;
constexpr int LISTED_MIN_HEIGHT = 480;

// The order is a preference: ChooseFullScreenMode goes through the adapter's whole mode list for
// one format before it tries the next. A depth other than 16, 24 or 32 gets an empty list, so no
// mode is found and SetMode fails.
const std::vector<D3DFORMAT>& FullScreenFormats(int bitsPerPixel) {
    static const std::vector<D3DFORMAT> bits16 = {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5};
    static const std::vector<D3DFORMAT> bits24 = {D3DFMT_R8G8B8};
    static const std::vector<D3DFORMAT> bits32 = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8};
    static const std::vector<D3DFORMAT> none;
    switch (bitsPerPixel) {
        case 16:
            return bits16;
        case 24:
            return bits24;
        case 32:
            return bits32;
        default:
            return none;
    }
}

// The depth-stencil formats to try for a colour depth, best first.
const std::vector<D3DFORMAT>& DepthStencilCandidates(int bitsPerPixel) {
    // In both lists the three formats with stencil bits come before those without. A device that
    // supports one of them therefore gets a stencil buffer even when zero bits were requested.
    static const std::vector<D3DFORMAT> bits16 = {D3DFMT_D15S1, D3DFMT_D24S8, D3DFMT_D24X4S4,
                                                  D3DFMT_D24X8, D3DFMT_D16,   D3DFMT_D32};
    static const std::vector<D3DFORMAT> other = {D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D15S1,
                                                 D3DFMT_D24X8, D3DFMT_D32,     D3DFMT_D16};
    return bitsPerPixel == 16 ? bits16 : other;
}

// Covers the candidates above; D24X8, D16 and D32 have no stencil and fall to the default.
int StencilBitsOf(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_D15S1:
            return 1;
        case D3DFMT_D24S8:
            return 8;
        case D3DFMT_D24X4S4:
            return 4;
        default:
            return 0;
    }
}

// The refresh rate is not part of the record, so modes that differ only in rate count as the same.
bool SameMode(const SDisplayMode& a, const SDisplayMode& b) {
    return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel;
}

}  // namespace

// Fills oCurrentMode and oPresentParameters without touching the device; ApplyMode then uses them.
// The mode has to be settled first, because the back buffer and the depth-stencil search both
// depend on its format.
bool CGraphicsEngine::SetupPresentParameters(int width, int height, int bitsPerPixel, int stencilBits,
                                             int windowMode, int frequency) {
    oPresentParameters = {};
    oPresentParameters.hDeviceWindow = hWindow;
    oPresentParameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    int depthBits = 0;
    if (windowMode == WINDOW_MODE_WINDOWED) {
        oPresentParameters.Windowed = TRUE;
        oPresentParameters.BackBufferCount = 1;
        // Direct3D 8 allows the copy swap effect only with a single back buffer.
        oPresentParameters.SwapEffect = D3DSWAPEFFECT_COPY;
        // In a window the desktop sets the refresh rate, and Direct3D 8 accepts only zero and the
        // default interval here.
        oPresentParameters.FullScreen_RefreshRateInHz = 0;
        oPresentParameters.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
        D3DDISPLAYMODE desktop = {};
        if (pD3D)
            pD3D->GetAdapterDisplayMode(oAdapter.nOrdinal, &desktop);
        // The window is never made larger than the desktop: 1600x1200 requested on a 1280x1024
        // desktop becomes 1280x1024.
        oCurrentMode.Width = static_cast<UINT>(std::min(width, static_cast<int>(desktop.Width)));
        oCurrentMode.Height = static_cast<UINT>(std::min(height, static_cast<int>(desktop.Height)));
        // A windowed back buffer takes the desktop's format, so bitsPerPixel is ignored in this
        // branch and the depth search uses the desktop's bits instead.
        oCurrentMode.Format = desktop.Format;
        oCurrentMode.RefreshRate = 0;
        depthBits = DesktopDepthBits(desktop.Format);
    } else {
        oPresentParameters.Windowed = FALSE;
        oPresentParameters.BackBufferCount = 1;
        oPresentParameters.SwapEffect = D3DSWAPEFFECT_FLIP;
        // Each present waits for the vertical retrace, which avoids tearing and caps the frame
        // rate at the refresh rate.
        oPresentParameters.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE;
        oPresentParameters.FullScreen_RefreshRateInHz = static_cast<UINT>(frequency);
        depthBits = bitsPerPixel;
        if (!ChooseFullScreenMode(width, height, bitsPerPixel, frequency))
            return false;
    }
    oPresentParameters.BackBufferWidth = oCurrentMode.Width;
    oPresentParameters.BackBufferHeight = oCurrentMode.Height;
    oPresentParameters.BackBufferFormat = oCurrentMode.Format;
    // A negative request means no depth buffer at all, while zero still gets one and merely does
    // not ask for stencil.
    if (stencilBits < 0) {
        oPresentParameters.EnableAutoDepthStencil = FALSE;
        oPresentParameters.AutoDepthStencilFormat = D3DFMT_UNKNOWN;
        nStencilBits = -1;
    } else {
        ChooseDepthStencil(depthBits, stencilBits);
    }
    return true;
}

// Finds an adapter mode with exactly this size and depth, then settles the refresh rate. Nothing
// nearby is substituted: without an exact match it returns false and oCurrentMode keeps its old
// value.
bool CGraphicsEngine::ChooseFullScreenMode(int width, int height, int bitsPerPixel, int frequency) {
    const D3DDISPLAYMODE* taken = nullptr;
    for (D3DFORMAT format : FullScreenFormats(bitsPerPixel)) {
        for (const D3DDISPLAYMODE& mode : oAdapter.displayModes)
            if (static_cast<int>(mode.Width) == width && static_cast<int>(mode.Height) == height &&
                mode.Format == format && mode.RefreshRate <= MAX_REFRESH_RATE) {
                // The first entry of a format wins, and its refresh rate is the one used for
                // FREQUENCY_BEST and compared with the desktop's below.
                taken = &mode;
                break;
            }
        if (taken != nullptr)
            break;
    }
    if (taken == nullptr)
        return false;
    oCurrentMode = *taken;
    if (frequency == FREQUENCY_BEST) {
        oPresentParameters.FullScreen_RefreshRateInHz = taken->RefreshRate;
        return true;
    }
    // The desktop's rate keeps the monitor from switching, when this size offers it.
    if (static_cast<int>(oDesktopMode.Width) >= width && static_cast<int>(oDesktopMode.Height) >= height &&
        oDesktopMode.RefreshRate <= taken->RefreshRate) {
        // Reached when the desktop is at least as large as the mode and its rate no higher than
        // the chosen entry's. With a desktop of 1024x768 at 75 Hz and an 800x600 entry at 85 Hz,
        // 75 is used if some 800x600 mode offers it; that mode's format is not compared.
        const UINT count = pD3D->GetAdapterModeCount(oAdapter.nOrdinal);
        for (UINT i = 0; i < count; ++i) {
            D3DDISPLAYMODE mode = {};
            if (SUCCEEDED(pD3D->EnumAdapterModes(oAdapter.nOrdinal, i, &mode)) &&
                static_cast<int>(mode.Width) == width && static_cast<int>(mode.Height) == height &&
                mode.RefreshRate == oDesktopMode.RefreshRate) {
                oPresentParameters.FullScreen_RefreshRateInHz = oDesktopMode.RefreshRate;
                return true;
            }
        }
    }
    // Otherwise the caller's number goes to Direct3D unchanged, zero being its default rate.
    oPresentParameters.FullScreen_RefreshRateInHz = static_cast<UINT>(frequency);
    return true;
}

void CGraphicsEngine::ChooseDepthStencil(int depthBits, int stencilBits) {
    // A placeholder that stays only when no candidate fits. EnableAutoDepthStencil is then still
    // FALSE from the clearing in SetupPresentParameters, so the device is made without a depth
    // buffer.
    oPresentParameters.AutoDepthStencilFormat = D3DFMT_FORCE_DWORD;
    nStencilBits = 0;
    // Every stencil request offers the same candidates; halving it only
    // repeats the search, down to a request of none.
    for (int stencil = stencilBits;; stencil /= 2) {
        // A request of 8 runs with 8, 4, 2, 1 and 0, so at most five passes.
        for (D3DFORMAT candidate : DepthStencilCandidates(depthBits)) {
            // Two questions are asked: whether the format can be a depth-stencil surface in this
            // display mode, and whether it works together with a render target of the mode's
            // colour format.
            if (SUCCEEDED(pD3D->CheckDeviceFormat(oAdapter.nOrdinal, oAdapter.caps.DeviceType,
                                                  oCurrentMode.Format, D3DUSAGE_DEPTHSTENCIL,
                                                  D3DRTYPE_SURFACE, candidate)) &&
                SUCCEEDED(pD3D->CheckDepthStencilMatch(oAdapter.nOrdinal, oAdapter.caps.DeviceType,
                                                       oCurrentMode.Format, oCurrentMode.Format,
                                                       candidate))) {
                oPresentParameters.EnableAutoDepthStencil = TRUE;
                oPresentParameters.AutoDepthStencilFormat = candidate;
                // Records the bits obtained, not those requested: asking for 8 on a 16-bit mode
                // gives 1 when D15S1 is accepted.
                nStencilBits = StencilBitsOf(candidate);
                return;
            }
        }
        if (stencil == 0)
            return;
    }
}

// Returns an array ended by a record of zeros. It lives in oAdapter and is rebuilt on each call,
// so the pointer holds only until the next call or until the adapter is replaced.
const SDisplayMode* CGraphicsEngine::GetDisplayModes() {
    // The limits are read anew each time. A negative one turns into a huge unsigned number and so
    // limits nothing.
    const auto limitX = static_cast<unsigned>(GetGlobalVarInt("GFX.Limit.Mode.SizeX", NO_LIMIT));
    const auto limitY = static_cast<unsigned>(GetGlobalVarInt("GFX.Limit.Mode.SizeY", NO_LIMIT));
    const int limitBits = GetGlobalVarInt("GFX.Limit.Mode.BPP", 32);
    std::vector<SDisplayMode>& listed = oAdapter.listedModes;
    listed.clear();
    listed.reserve(oAdapter.displayModes.size() + 1);
    for (const D3DDISPLAYMODE& mode : oAdapter.displayModes) {
        const int bits = ListedModeBits(mode.Format);
        if (bits == 0 || static_cast<int>(mode.Width) < LISTED_MIN_WIDTH ||
            static_cast<int>(mode.Height) < LISTED_MIN_HEIGHT || mode.Width > limitX ||
            mode.Height > limitY || bits > limitBits)
            continue;
        const SDisplayMode record = {static_cast<int>(mode.Width), static_cast<int>(mode.Height), bits};
        // Keeps one record per size and depth: 800x600 in 32 bits at 60, 75 and 85 Hz is listed
        // once.
        std::erase_if(listed, [&](const SDisplayMode& old) { return SameMode(old, record); });
        listed.push_back(record);
    }
    // Sorted by width, then height, then depth, so 640x480x16 comes before 640x480x32, and both
    // before 800x600x16.
    std::sort(listed.begin(), listed.end(), [](const SDisplayMode& a, const SDisplayMode& b) {
        if (a.width != b.width)
            return a.width < b.width;
        if (a.height != b.height)
            return a.height < b.height;
        return a.bitsPerPixel < b.bitsPerPixel;
    });
    // Added after sorting, as the zeros would otherwise move to the front and end the list at
    // once.
    listed.push_back({0, 0, 0});
    return listed.data();
}

// Tells the depth of the format in use, which in a window is the desktop's rather than the one
// requested.
int CGraphicsEngine::GetBitsPerPixel() { return FormatBits(oCurrentMode.Format); }
