/*
 * Translates the engine's format and pool codes to Direct3D's and back. One table serves the
 * format lookups in both directions, so a new format needs a single row there, and a code without
 * a row falls back to one shared unknown entry.
 */
#include "gfx/textures/TextureFormats.h"

namespace {

struct STextureCode {
    int code;
    D3DFORMAT format;
    // Bits per pixel. A DXT1 block has 8 bytes for 16 pixels, which gives 64 / 16 = 4.
    int bits;
};

// In code order: a format named twice answers with its first code.
constexpr STextureCode TEXTURE_CODES[] = {
    {TEXTURE_CODE_DXT1, D3DFMT_DXT1, 4},          {TEXTURE_CODE_DXT2, D3DFMT_DXT2, 8},
    {TEXTURE_CODE_DXT3, D3DFMT_DXT3, 8},          {TEXTURE_CODE_DXT4, D3DFMT_DXT4, 8},
    {TEXTURE_CODE_DXT5, D3DFMT_DXT5, 8},          {TEXTURE_CODE_A8R8G8B8, D3DFMT_A8R8G8B8, 32},
    {TEXTURE_CODE_A4R4G4B4, D3DFMT_A4R4G4B4, 16}, {TEXTURE_CODE_A1R5G5B5, D3DFMT_A1R5G5B5, 16},
    {TEXTURE_CODE_R5G6B5, D3DFMT_R5G6B5, 16},     {TEXTURE_CODE_V8U8, D3DFMT_V8U8, 16},
    {TEXTURE_CODE_L6V5U5, D3DFMT_L6V5U5, 16},     {TEXTURE_CODE_A8R8G8B8_OTHER, D3DFMT_A8R8G8B8, 32},
};

constexpr STextureCode UNKNOWN_CODE = {TEXTURE_CODE_UNKNOWN, D3DFMT_UNKNOWN, 0};

// The reference stays valid, as both the table and the fallback entry are static.
const STextureCode& EntryOf(int code) {
    for (const STextureCode& entry : TEXTURE_CODES)
        if (entry.code == code)
            return entry;
    return UNKNOWN_CODE;
}

}  // namespace

D3DFORMAT TextureCodeFormat(int code) { return EntryOf(code).format; }

int TextureCodeBits(int code) { return EntryOf(code).bits; }

// D3DFMT_A8R8G8B8 gives 6, never 12, because the search stops at the first row.
int TextureFormatCode(D3DFORMAT format) {
    for (const STextureCode& entry : TEXTURE_CODES)
        if (entry.format == format)
            return entry.code;
    return TEXTURE_CODE_UNKNOWN;
}

bool IsCompressedTextureCode(int code) { return code >= TEXTURE_CODE_DXT1 && code <= TEXTURE_CODE_DXT5; }

// On false, d3dPool is left unwritten.
bool TexturePoolOf(int pool, D3DPOOL* d3dPool) {
    switch (pool) {
        case TEXTURE_POOL_DEFAULT:
            *d3dPool = D3DPOOL_DEFAULT;
            return true;
        case TEXTURE_POOL_MANAGED:
            *d3dPool = D3DPOOL_MANAGED;
            return true;
        case TEXTURE_POOL_SYSTEMMEM:
            *d3dPool = D3DPOOL_SYSTEMMEM;
            return true;
        default:
            return false;
    }
}
