#pragma once
// The textures a device hands out, and their levels as surfaces. Every level
// but a render target's keeps a copy of its bytes laid out as Direct3D lays
// them out, rows of pixels or rows of 4×4 blocks: a lock hands out the
// locked part of that copy, so it always holds what the level holds, and the
// unlock sends the rows it spans on. In the default and the managed pool the
// texels go to a GL texture of the device's context, which the texture keeps
// alive, even past the device; in system memory the copy is all there is, a
// source for UpdateTexture. A render target lives in GL alone: it is drawn
// into through its level 0 and never locked.
//
// GL's row 0 holds the top row, so that sampling at v = 0 reads it as
// Direct3D does.

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/d3d8/D3D8.h"
#include "platform/d3d8/gl/adapter/FormatSupport.h"
#include "platform/d3d8/gl/context/GLAdapter.h"
#include "platform/d3d8/gl/context/GLWindow.h"
#include "platform/d3d8/gl/resources/D3DObject.h"

class CGLTexture final : public CTD3DObject<IDirect3DTexture8> {
public:
    // Levels 0 make the whole chain. D3DERR_INVALIDCALL for an empty size
    // or one above the adapter's largest texture, more levels than the
    // chain has, a format the adapter does not take for textures, a pool
    // other than the default, the managed and system memory, or a render
    // target other than one level of a render-target format in the default
    // pool; E_OUTOFMEMORY when the copies of the levels cannot be had,
    // D3DERR_OUTOFVIDEOMEMORY when GL has no room.
    static HRESULT Create(const std::shared_ptr<CGLWindow>& context, const SGLAdapter& adapter, UINT width,
                          UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture8** texture);
    ~CGLTexture() override;

    DWORD GetLevelCount() override;
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    // A new surface that holds a reference to the texture.
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
    // One lock per level at a time, of a rectangle inside the level whose
    // edges fall on block edges or on the level's own; never of a render
    // target. Pitch is the bytes of one row of the level.
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    // Sends the locked rows on, unless the lock was D3DLOCK_READONLY.
    HRESULT UnlockRect(UINT level) override;

    // The layer's texture behind the interface when a device of that
    // context may sample it; null for null, for objects of others, for
    // textures in system memory and for those of another context.
    static CGLTexture* Bindable(IDirect3DBaseTexture8* texture, const CGLWindow& context);
    // In system memory, or a GL texture of that context.
    bool BelongsTo(const CGLWindow& context) const { return !pContext || pContext.get() == &context; }

    UINT LevelCount() const { return static_cast<UINT>(vLevels.size()); }
    D3DFORMAT Format() const { return oFormat.format; }
    D3DPOOL Pool() const { return nPool; }
    bool IsRenderTarget() const { return (nUsage & D3DUSAGE_RENDERTARGET) != 0; }
    GLuint GLName() const { return nTexture; }
    UINT LevelWidth(UINT level) const { return vLevels[level].width; }
    UINT LevelHeight(UINT level) const { return vLevels[level].height; }
    RECT LevelArea(UINT level) const;
    // The area lies inside the level, its edges on block edges or on the
    // level's own.
    bool Fits(UINT level, const RECT& area) const;
    // The copy's first byte of an area that fits; rows are Pitch(level)
    // apart. Not for a render target, which has no copy.
    const BYTE* AreaBytes(UINT level, const RECT& area) const;
    size_t Pitch(UINT level) const { return oFormat.Pitch(vLevels[level].width); }
    // Writes an area that fits from rows of the texture's format, pitch
    // bytes apart, into the copy and on to GL.
    void WriteArea(UINT level, const RECT& area, const BYTE* rows, size_t pitch);
    // For tests: the level as GL holds it, decoded to 8-bit blue, green, red
    // and alpha, top row first. GL waits for every draw before it answers.
    // False without a GL texture or such a level.
    bool ReadLevel(UINT level, std::vector<BYTE>& bgraPixels) const;

private:
    struct SLevel {
        UINT width;
        UINT height;
        // Empty for a render target.
        std::vector<BYTE> bytes;
        bool locked;
        bool readOnly;
        UINT lockTop;
        UINT lockBottom;
    };

    CGLTexture(const STextureFormat& format, DWORD usage, D3DPOOL pool);
    void AllocateLevels(UINT width, UINT height, UINT count);
    HRESULT MakeGLTexture(const std::shared_ptr<CGLWindow>& context);
    size_t AreaOffset(UINT level, const RECT& area) const;
    // Makes the context current and binds the texture for uploads of
    // tightly packed rows.
    void BindForUnpacking() const;
    // Sends the copy's whole rows from top to bottom on to GL.
    void UploadRows(UINT level, UINT top, UINT bottom) const;

    // Null in system memory, where there is no GL texture.
    std::shared_ptr<CGLWindow> pContext;
    GLuint nTexture = 0;
    const STextureFormat& oFormat;
    DWORD nUsage;
    D3DPOOL nPool;
    std::vector<SLevel> vLevels;
};

// A level of a texture as a surface: its locks lock the level, and a render
// target's level 0 is what SetRenderTarget takes.
class CTextureLevel final : public CTD3DObject<IDirect3DSurface8> {
public:
    CTextureLevel(CGLTexture* texture, UINT level) : pTexture(texture), nLevel(level) {}

    HRESULT GetDesc(D3DSURFACE_DESC* desc) override { return pTexture->GetLevelDesc(nLevel, desc); }
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override {
        return pTexture->LockRect(nLevel, locked, rect, flags);
    }
    HRESULT UnlockRect() override { return pTexture->UnlockRect(nLevel); }

    CGLTexture& Texture() const { return *pTexture.Get(); }
    UINT Level() const { return nLevel; }

private:
    CComPtr<CGLTexture> pTexture;
    UINT nLevel;
};
