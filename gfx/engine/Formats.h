#pragma once
// Bits per pixel of Direct3D formats, as the engine reports and uses them.

#include "platform/d3d8/Constants.h"

// What IGFX::GetBitsPerPixel reports for a display format: 0 for a format
// that is no display format the engine knows.
int FormatBits(D3DFORMAT format);

// The colour depth of a desktop format, which picks the depth-stencil
// candidates of a windowed mode.
int DesktopDepthBits(D3DFORMAT format);

// The bits of a mode in the list offered to the player; 0 for a format the
// list does not offer.
int ListedModeBits(D3DFORMAT format);
