#pragma once
// The engine's texture format codes, which IGFX::CreateTexture takes and
// every texture keeps, against Direct3D's formats, and the pool codes of
// IGFX::CreateTexture.

#include "platform/d3d8/Constants.h"

constexpr int TEXTURE_CODE_UNKNOWN = 0;
constexpr int TEXTURE_CODE_DXT1 = 1;
constexpr int TEXTURE_CODE_DXT2 = 2;
constexpr int TEXTURE_CODE_DXT3 = 3;
constexpr int TEXTURE_CODE_DXT4 = 4;
constexpr int TEXTURE_CODE_DXT5 = 5;
constexpr int TEXTURE_CODE_A8R8G8B8 = 6;
constexpr int TEXTURE_CODE_A4R4G4B4 = 7;
constexpr int TEXTURE_CODE_A1R5G5B5 = 8;
constexpr int TEXTURE_CODE_R5G6B5 = 9;
constexpr int TEXTURE_CODE_V8U8 = 10;
constexpr int TEXTURE_CODE_L6V5U5 = 11;
// A second name of A8R8G8B8, which only callers of IGFX::CreateTexture use.
constexpr int TEXTURE_CODE_A8R8G8B8_OTHER = 12;

constexpr int TEXTURE_POOL_DEFAULT = 1;
constexpr int TEXTURE_POOL_MANAGED = 2;
constexpr int TEXTURE_POOL_SYSTEMMEM = 3;

// D3DFMT_UNKNOWN for a code the engine does not know.
D3DFORMAT TextureCodeFormat(int code);
// 0 for a code the engine does not know.
int TextureCodeBits(int code);
// The code of a Direct3D format; 0 for a format without one.
int TextureFormatCode(D3DFORMAT format);
// DXT1 to DXT5, stored in 4 × 4 blocks.
bool IsCompressedTextureCode(int code);
// False for a pool code the engine does not know.
bool TexturePoolOf(int pool, D3DPOOL* d3dPool);
