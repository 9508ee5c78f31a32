#pragma once
// The adapter's display modes. A display behind the video driver gives its
// own sizes and refresh rates; a headless driver gets a fixed list, and a
// desktop of the headless screen's size. Every size comes in X8R8G8B8 and
// R5G6B5: the layer draws both in 8 bits per channel, so the format is its
// own and not the display's. Needs SDL's video started.

#include <vector>

#include "platform/d3d8/Types.h"

std::vector<D3DDISPLAYMODE> ListDisplayModes();
// The display's mode now.
D3DDISPLAYMODE CurrentDisplayMode();
