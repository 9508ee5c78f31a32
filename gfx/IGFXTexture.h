#pragma once
// A texture: a shared resource of the texture manager (ITextureManager),
// named after its file. Loading reads only the file's header (size and
// format); the Direct3D texture is created and filled when the texture is
// first drawn (GetD3DTexture) and dropped again by Unload, as before a device
// reset. IGFX::CreateTexture makes textures that no file backs.

#include "gfx/IGFXBaseTexture.h"
#include "platform/d3d8/Types.h"
#include "platform/win32/Types.h"

class IDirect3DTexture8;

constexpr int CLASS_ID_TEXTURE = 0x10030005;

class IGFXTexture : public IGFXBaseTexture {
public:
    // Locks a level for writing without marking it dirty; `locked` receives
    // the pitch and the first row.
    virtual bool LockRect(int level, D3DLOCKED_RECT* locked) = 0;
    virtual bool UnlockRect(int level) = 0;
    // Marks a rectangle of level 0 as changed for the next IGFX::CopyTexture
    // that updates.
    virtual bool AddDirtyRect(const RECT* rect) = 0;
    // The level-0 size shifted right by the level; -1 until the header is read.
    virtual int GetWidth(int level) = 0;
    virtual int GetHeight(int level) = 0;
    // The engine's format code (0 to 12), as IGFX::CreateTexture takes it.
    virtual int GetFormat() = 0;
    // Loads the whole texture first when it has no Direct3D texture; null
    // when that fails. The texture keeps its reference.
    virtual IDirect3DTexture8* GetD3DTexture() = 0;

protected:
    ~IGFXTexture() = default;
};
