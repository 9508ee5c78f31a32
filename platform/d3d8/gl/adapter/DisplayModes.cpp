/*
 * Turns what SDL reports about the main display into Direct3D modes. The list is built by passing
 * each size and refresh rate through AddInEveryFormat, which supplies the formats and drops
 * repeats; the current mode is converted directly and keeps a format derived from SDL's. Both fall
 * back to fixed values when the driver is headless or SDL's answer is of no use.
 */
#include "platform/d3d8/gl/adapter/DisplayModes.h"

#include <SDL.h>

#include <algorithm>
#include <array>

#include "platform/d3d8/gl/context/GLWindow.h"
#include "platform/win32/Window.h"

namespace {

// What a display that does not say runs at.
constexpr UINT DEFAULT_REFRESH_RATE = 60;
constexpr int MAIN_DISPLAY = 0;

struct SModeSize {
    UINT width;
    UINT height;
};

constexpr std::array<SModeSize, 6> HEADLESS_SIZES = {{
    {640, 400},
    {640, 480},
    {800, 600},
    {1024, 768},
    {1280, 1024},
    {1600, 1200},
}};

constexpr std::array<D3DFORMAT, 2> MODE_FORMATS = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5};

// Only a pixel format of exactly 16 bits becomes R5G6B5; the others, 15 bits included, become
// X8R8G8B8. A rate of 0, SDL's way of saying unknown, becomes 60.
D3DDISPLAYMODE ToDisplayMode(const SDL_DisplayMode& mode) {
    constexpr int HIGH_COLOUR_BITS = 16;
    return D3DDISPLAYMODE{
        static_cast<UINT>(mode.w), static_cast<UINT>(mode.h),
        mode.refresh_rate > 0 ? static_cast<UINT>(mode.refresh_rate) : DEFAULT_REFRESH_RATE,
        SDL_BITSPERPIXEL(mode.format) == HIGH_COLOUR_BITS ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8};
}

void AddInEveryFormat(std::vector<D3DDISPLAYMODE>& modes, UINT width, UINT height, UINT refreshRate) {
    for (D3DFORMAT format : MODE_FORMATS) {
        const D3DDISPLAYMODE mode = {width, height, refreshRate, format};
        // SDL may list one size once per pixel format. 800x600 at 60 Hz reported twice still gives
        // two entries, one per format here, not four.
        const bool known = std::any_of(modes.begin(), modes.end(), [&mode](const D3DDISPLAYMODE& other) {
            return other.Width == mode.Width && other.Height == mode.Height &&
                   other.RefreshRate == mode.RefreshRate && other.Format == mode.Format;
        });
        if (!known)
            modes.push_back(mode);
    }
}

}  // namespace

std::vector<D3DDISPLAYMODE> ListDisplayModes() {
    std::vector<D3DDISPLAYMODE> modes;
    if (!CSdlVideo::IsHeadless()) {
        const int count = SDL_GetNumDisplayModes(MAIN_DISPLAY);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(MAIN_DISPLAY, i, &mode) == 0) {
                const D3DDISPLAYMODE found = ToDisplayMode(mode);
                AddInEveryFormat(modes, found.Width, found.Height, found.RefreshRate);
            }
        }
    }
    // Also reached when a real display lists nothing or SDL fails, since a negative count skips
    // the loop. The six sizes in two formats then give 12 modes.
    if (modes.empty()) {
        for (const SModeSize& size : HEADLESS_SIZES)
            AddInEveryFormat(modes, size.width, size.height, DEFAULT_REFRESH_RATE);
    }
    return modes;
}

D3DDISPLAYMODE CurrentDisplayMode() {
    SDL_DisplayMode mode;
    if (!CSdlVideo::IsHeadless() && SDL_GetCurrentDisplayMode(MAIN_DISPLAY, &mode) == 0)
        return ToDisplayMode(mode);
    return D3DDISPLAYMODE{HEADLESS_SCREEN_WIDTH, HEADLESS_SCREEN_HEIGHT, DEFAULT_REFRESH_RATE,
                          D3DFMT_X8R8G8B8};
}
