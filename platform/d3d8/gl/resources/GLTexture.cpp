/*
 * Keeps the levels of a texture as byte copies and mirrors them into a GL texture when the pool
 * calls for one. Create checks the request, AllocateLevels sizes the copies and MakeGLTexture
 * uploads them. Later changes come through LockRect and UnlockRect or through WriteArea, and for a
 * texture with copies both ways send whole rows with UploadRows. The levels of a render target
 * have empty copies, so WriteArea passes its pixels straight to GL and LockRect refuses it.
 */
#include "platform/d3d8/gl/resources/GLTexture.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "platform/d3d8/gl/context/GLErrors.h"

namespace {

// Halving down to 1×1, as Direct3D and GL count the chain.
UINT ChainLength(UINT width, UINT height) {
    // The bit width of the longer side is the number of halvings plus one: 256×64 gives 9 levels,
    // 256 down to 1, and 5×3 gives 3, with widths 5, 2 and 1.
    return static_cast<UINT>(std::bit_width(std::max(width, height)));
}

}  // namespace

// oFormat stays a reference to the entry passed in, so that entry must outlive the texture.
CGLTexture::CGLTexture(const STextureFormat& format, DWORD usage, D3DPOOL pool)
    : oFormat(format), nUsage(usage), nPool(pool) {}

HRESULT CGLTexture::Create(const std::shared_ptr<CGLWindow>& context, const SGLAdapter& adapter, UINT width,
                           UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                           IDirect3DTexture8** texture) {
    if (texture == nullptr)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    const STextureFormat* layout = FindTextureFormat(format, adapter.hasS3tc);
    const UINT maxSide = static_cast<UINT>(adapter.maxTextureSize);
    const bool inGL = pool == D3DPOOL_DEFAULT || pool == D3DPOOL_MANAGED;
    const bool renderTarget = (usage & D3DUSAGE_RENDERTARGET) != 0;
    // Levels 0 passes the chain test and later becomes the full count. For 256×64, 9 levels are
    // accepted and 10 refused.
    if (layout == nullptr || width == 0 || height == 0 || width > maxSide || height > maxSide ||
        levels > ChainLength(width, height) || (!inGL && pool != D3DPOOL_SYSTEMMEM) ||
        (usage & D3DUSAGE_DEPTHSTENCIL) != 0)
        return D3DERR_INVALIDCALL;
    // Levels 0 is refused here too, since it asks for a whole chain. Because only the default pool
    // is let through, a render target always has a GL texture, and WriteArea relies on that when
    // it uses pContext untested.
    if (renderTarget && (pool != D3DPOOL_DEFAULT || levels != 1 || !IsRenderTargetFormat(format)))
        return D3DERR_INVALIDCALL;
    CGLTexture* created = new CGLTexture(*layout, usage, pool);
    try {
        created->AllocateLevels(width, height, levels == 0 ? ChainLength(width, height) : levels);
    } catch (const std::bad_alloc&) {
        created->Release();
        return E_OUTOFMEMORY;
    }
    const HRESULT made = inGL ? created->MakeGLTexture(context) : D3D_OK;
    // A failed texture already has its context, so its destructor deletes the GL name as well.
    if (FAILED(made)) {
        created->Release();
        return made;
    }
    *texture = created;
    return D3D_OK;
}

void CGLTexture::AllocateLevels(UINT width, UINT height, UINT count) {
    vLevels.reserve(count);
    for (UINT level = 0; level < count; ++level) {
        // Each side halves on its own and stops at 1: 8×2 is followed by 4×1, 2×1 and 1×1.
        SLevel& added = vLevels.emplace_back(
            SLevel{std::max(width >> level, 1u), std::max(height >> level, 1u), {}, false, false, 0, 0});
        // resize fills the copy with zeros. A render target's stays empty, which MakeGLTexture
        // turns into a null pointer.
        if (!IsRenderTarget())
            added.bytes.resize(oFormat.Pitch(added.width) * oFormat.Rows(added.height));
    }
}

HRESULT CGLTexture::MakeGLTexture(const std::shared_ptr<CGLWindow>& context) {
    // Set before the GL name is made, so that the destructor cleans up if an upload below runs out
    // of memory.
    pContext = context;
    pContext->MakeCurrent();
    TakeOutOfMemoryError();
    glGenTextures(1, &nTexture);
    BindForUnpacking();
    // A shorter chain than GL's full one is complete only when GL knows.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(vLevels.size() - 1));
    // The copies' zeros, so that both hold the same from the start; a render
    // target starts undefined, as Direct3D's does.
    for (size_t i = 0; i < vLevels.size(); ++i) {
        const SLevel& level = vLevels[i];
        // Given a null pointer, GL allocates the level and leaves its texels undefined.
        const void* texels = level.bytes.empty() ? nullptr : level.bytes.data();
        const GLsizei width = static_cast<GLsizei>(level.width);
        const GLsizei height = static_cast<GLsizei>(level.height);
        if (oFormat.IsCompressed())
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), oFormat.glInternalFormat, width,
                                   height, 0, static_cast<GLsizei>(level.bytes.size()), texels);
        else
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), static_cast<GLint>(oFormat.glInternalFormat),
                         width, height, 0, oFormat.glFormat, oFormat.glType, texels);
    }
    return TakeOutOfMemoryError() ? D3DERR_OUTOFVIDEOMEMORY : D3D_OK;
}

CGLTexture::~CGLTexture() {
    if (pContext) {
        pContext->MakeCurrent();
        glDeleteTextures(1, &nTexture);
    }
}

DWORD CGLTexture::GetLevelCount() { return LevelCount(); }

HRESULT CGLTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (desc == nullptr || level >= vLevels.size())
        return D3DERR_INVALIDCALL;
    // The size below is worked out from the format, not taken from bytes.size(), which is 0 for a
    // render target.
    const SLevel& described = vLevels[level];
    *desc = D3DSURFACE_DESC{oFormat.format,
                            D3DRTYPE_SURFACE,
                            nUsage,
                            nPool,
                            static_cast<UINT>(Pitch(level) * oFormat.Rows(described.height)),
                            D3DMULTISAMPLE_NONE,
                            described.width,
                            described.height};
    return D3D_OK;
}

HRESULT CGLTexture::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) {
    if (surface == nullptr)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (level >= vLevels.size())
        return D3DERR_INVALIDCALL;
    *surface = new CTextureLevel(this, level);
    return D3D_OK;
}

RECT CGLTexture::LevelArea(UINT level) const {
    return RECT{0, 0, static_cast<LONG>(vLevels[level].width), static_cast<LONG>(vLevels[level].height)};
}

bool CGLTexture::Fits(UINT level, const RECT& area) const {
    const RECT whole = LevelArea(level);
    const LONG side = static_cast<LONG>(oFormat.blockSide);
    // A right or bottom edge may also be the level's own, because a level need not be a whole
    // number of blocks. With blocks of 4 and a level 6 wide, 4 and 6 pass and 5 fails; the left
    // edge has to be 0 or 4.
    auto onEdge = [side](LONG position, LONG levelEdge) {
        return position % side == 0 || position == levelEdge;
    };
    return area.left >= 0 && area.top >= 0 && area.left < area.right && area.top < area.bottom &&
           area.right <= whole.right && area.bottom <= whole.bottom && area.left % side == 0 &&
           area.top % side == 0 && onEdge(area.right, whole.right) && onEdge(area.bottom, whole.bottom);
}

// Counts in blocks, so the area's top left corner must be on a block edge, as Fits demands. With
// blocks of 4, 8 bytes each, and a pitch of 32, left 8 and top 4 are column 2 of row 1: 32 + 16 =
// 48.
size_t CGLTexture::AreaOffset(UINT level, const RECT& area) const {
    const size_t row = static_cast<size_t>(area.top) / oFormat.blockSide;
    const size_t column = static_cast<size_t>(area.left) / oFormat.blockSide;
    return row * Pitch(level) + column * oFormat.blockBytes;
}

const BYTE* CGLTexture::AreaBytes(UINT level, const RECT& area) const {
    return vLevels[level].bytes.data() + AreaOffset(level, area);
}

HRESULT CGLTexture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    if (locked == nullptr || level >= vLevels.size())
        return D3DERR_INVALIDCALL;
    const RECT area = rect != nullptr ? *rect : LevelArea(level);
    SLevel& target = vLevels[level];
    if (IsRenderTarget() || target.locked || !Fits(level, area))
        return D3DERR_INVALIDCALL;
    // The pitch is that of the whole level even for a small rectangle, since the caller writes
    // straight into the level's copy.
    locked->Pitch = static_cast<INT>(Pitch(level));
    locked->pBits = target.bytes.data() + AreaOffset(level, area);
    target.locked = true;
    target.readOnly = (flags & D3DLOCK_READONLY) != 0;
    // Only the rows are kept, because the unlock sends them at full width. The texels beside the
    // rectangle go along unchanged from the copy.
    target.lockTop = static_cast<UINT>(area.top);
    target.lockBottom = static_cast<UINT>(area.bottom);
    return D3D_OK;
}

HRESULT CGLTexture::UnlockRect(UINT level) {
    if (level >= vLevels.size() || !vLevels[level].locked)
        return D3DERR_INVALIDCALL;
    SLevel& unlocked = vLevels[level];
    unlocked.locked = false;
    if (pContext && !unlocked.readOnly)
        UploadRows(level, unlocked.lockTop, unlocked.lockBottom);
    return D3D_OK;
}

void CGLTexture::BindForUnpacking() const {
    pContext->MakeCurrent();
    glBindTexture(GL_TEXTURE_2D, nTexture);
    // With a buffer bound here, GL would read the pointers given to the upload calls as offsets
    // into it.
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    // GL's default of 4 expects padded rows: three 2-byte pixels take 6 bytes in the copy, but GL
    // would step 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void CGLTexture::UploadRows(UINT level, UINT top, UINT bottom) const {
    const SLevel& uploaded = vLevels[level];
    // The division comes first and yields a row of blocks: with blocks of 4, top 8 starts two
    // pitches into the copy.
    const BYTE* rows = uploaded.bytes.data() + top / oFormat.blockSide * Pitch(level);
    const GLsizei width = static_cast<GLsizei>(uploaded.width);
    const GLsizei height = static_cast<GLsizei>(bottom - top);
    BindForUnpacking();
    // GL takes a height that is no multiple of the block side only if the area ends at the level's
    // bottom edge, the one case that Fits lets through.
    if (oFormat.IsCompressed())
        glCompressedTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, static_cast<GLint>(top), width,
                                  height, oFormat.glInternalFormat,
                                  static_cast<GLsizei>(Pitch(level) * oFormat.Rows(bottom - top)), rows);
    else
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, static_cast<GLint>(top), width, height,
                        oFormat.glFormat, oFormat.glType, rows);
}

// The caller must have checked the area with Fits; nothing is checked here. The source rows must
// not overlap the level's copy, since they are moved with memcpy.
void CGLTexture::WriteArea(UINT level, const RECT& area, const BYTE* rows, size_t pitch) {
    const UINT width = static_cast<UINT>(area.right - area.left);
    const UINT height = static_cast<UINT>(area.bottom - area.top);
    if (!IsRenderTarget()) {
        BYTE* target = vLevels[level].bytes.data() + AreaOffset(level, area);
        // Steps over rows of blocks, not pixels, with a stride for each side. Only the area's own
        // width is copied, so the bytes to its left and right stay as they are.
        for (UINT row = 0; row < oFormat.Rows(height); ++row)
            std::memcpy(target + row * Pitch(level), rows + row * pitch, oFormat.Pitch(width));
        if (pContext)
            UploadRows(level, static_cast<UINT>(area.top), static_cast<UINT>(area.bottom));
        return;
    }
    // A render target has no copy, and no compressed format: straight to GL.
    BindForUnpacking();
    // GL counts the row length in pixels: a pitch of 256 bytes at 4 bytes per pixel becomes 64.
    // The pitch must be a multiple of the pixel size, as the division drops any remainder.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(pitch / oFormat.blockBytes));
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), area.left, area.top,
                    static_cast<GLsizei>(width), static_cast<GLsizei>(height), oFormat.glFormat,
                    oFormat.glType, rows);
    // Back to GL's default, so that this source's pitch does not carry over into uploads set up
    // elsewhere.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

CGLTexture* CGLTexture::Bindable(IDirect3DBaseTexture8* texture, const CGLWindow& context) {
    CGLTexture* own = dynamic_cast<CGLTexture*>(texture);
    // A texture in system memory is refused, unlike a buffer there: it has no GL name to bind for
    // sampling.
    if (own == nullptr || !own->pContext || own->pContext.get() != &context)
        return nullptr;
    return own;
}

bool CGLTexture::ReadLevel(UINT level, std::vector<BYTE>& bgraPixels) const {
    if (!pContext || level >= vLevels.size())
        return false;
    constexpr size_t BGRA_BYTES = 4;
    bgraPixels.resize(size_t{vLevels[level].width} * vLevels[level].height * BGRA_BYTES);
    pContext->MakeCurrent();
    glBindTexture(GL_TEXTURE_2D, nTexture);
    // A bound pack buffer would receive the pixels in place of the vector.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(level), GL_BGRA, GL_UNSIGNED_BYTE, bgraPixels.data());
    return true;
}
