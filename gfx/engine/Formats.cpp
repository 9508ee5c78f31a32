/*
 * Looks up the bits per pixel of a Direct3D format in one table, with a column for each of three
 * uses, so a format may count for one and not for another: X4R4G4B4 gives 16 as reported and as
 * desktop depth, but 0 as a listed mode.
 */
#include "gfx/engine/Formats.h"

namespace {

// What each of the engine's uses counts for a format; 0 where a use does not
// know the format.
struct SFormatBits {
    D3DFORMAT format;
    int reported;
    int desktopDepth;
    int listed;
};

// The DXT formats store blocks of 4 by 4 pixels: 8 bytes for DXT1, so 64 / 16 = 4 bits a pixel,
// and 16 bytes for the others, so 8.
constexpr SFormatBits FORMAT_BITS[] = {
    {D3DFMT_R8G8B8, 0, 24, 0},     {D3DFMT_A8R8G8B8, 32, 32, 32}, {D3DFMT_X8R8G8B8, 32, 32, 32},
    {D3DFMT_R5G6B5, 16, 16, 16},   {D3DFMT_X1R5G5B5, 16, 16, 16}, {D3DFMT_A1R5G5B5, 16, 16, 16},
    {D3DFMT_A4R4G4B4, 16, 16, 16}, {D3DFMT_X4R4G4B4, 16, 16, 0},  {D3DFMT_V8U8, 16, 0, 0},
    {D3DFMT_L6V5U5, 16, 0, 0},     {D3DFMT_DXT1, 4, 0, 0},        {D3DFMT_DXT2, 8, 0, 0},
    {D3DFMT_DXT3, 8, 0, 0},        {D3DFMT_DXT4, 8, 0, 0},        {D3DFMT_DXT5, 8, 0, 0},
};

constexpr SFormatBits UNKNOWN_FORMAT = {D3DFMT_UNKNOWN, 0, 0, 0};

const SFormatBits& BitsOf(D3DFORMAT format) {
    for (const SFormatBits& entry : FORMAT_BITS)
        if (entry.format == format)
            return entry;
    // Lets callers read a column without a null check; each one is 0.
    return UNKNOWN_FORMAT;
}

}  // namespace

int FormatBits(D3DFORMAT format) { return BitsOf(format).reported; }

int DesktopDepthBits(D3DFORMAT format) { return BitsOf(format).desktopDepth; }

int ListedModeBits(D3DFORMAT format) { return BitsOf(format).listed; }
