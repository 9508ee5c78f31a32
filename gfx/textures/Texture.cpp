#include "gfx/textures/Texture.h"

#include <cstring>
#include <string>

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "base/share/ResourceFiles.h"
#include "gfx/IGFX.h"
#include "gfx/engine/GraphicsEngine.h"
#include "gfx/textures/DDSReader.h"
#include "gfx/textures/TextureFormats.h"
#include "kavio/IDataStream.h"
#include "outside/image/IImage.h"
#include "outside/image/IImageProcessor.h"

namespace {

constexpr DWORD TEXTURE_LOCK_FLAGS = D3DLOCK_NOSYSLOCK | D3DLOCK_NO_DIRTY_UPDATE;
constexpr int STAND_IN_SIDE = 32;
constexpr int STAND_IN_ROW_BYTES = STAND_IN_SIDE * 4;

// The device's limits where it names them; headers are read before any
// device exists, and then the common bound serves.
void MaxTextureSize(IGFX* gfx, int* width, int* height) {
    *width = *height = 0;
    // A null gfx casts to null, so both sides stay 0 and take the default below. Each side falls
    // back on its own.
    if (auto* engine = dynamic_cast<CGraphicsEngine*>(gfx))
        engine->GetMaxTextureSize(width, height);
    if (*width <= 0)
        *width = DEFAULT_MAX_TEXTURE_SIZE;
    if (*height <= 0)
        *height = DEFAULT_MAX_TEXTURE_SIZE;
}

// The picture's rows at each pitch step, all at once when they lie packed;
// a pitch too small for a row copies nothing.
void CopyPictureRows(BYTE* destination, int pitch, const BYTE* picture) {
    if (destination == nullptr || pitch < STAND_IN_ROW_BYTES)
        return;
    if (pitch == STAND_IN_ROW_BYTES) {
        std::memcpy(destination, picture, STAND_IN_ROW_BYTES * STAND_IN_SIDE);
        return;
    }
    for (int row = 0; row < STAND_IN_SIDE; ++row)
        std::memcpy(destination + row * pitch, picture + row * STAND_IN_ROW_BYTES, STAND_IN_ROW_BYTES);
}

}  // namespace

int CTexture::Serialize(IStructureSaver* saver) {
    saver->DataChunk(CHUNK_TEXTURE_LAST_USE, &nLastUseFrame, sizeof(nLastUseFrame));
    return 0;
}

// The name and the last-use frame stay with their objects; only the texture and what describes it
// change places.
void CTexture::SwapData(ISharedResource* other) {
    if (auto* texture = dynamic_cast<CTexture*>(other); texture != nullptr && texture != this)
        SwapTextureData(*texture);
}

bool CTexture::Load(int flag) {
    // A held texture ends the call before the file is opened, even for a header-only load. To pick
    // up another file, call Unload first.
    if (HeldD3DTexture() != nullptr)
        return true;
    const bool headerOnly = flag != 0;
    auto* gfx = FindSingleton<IGFX>(SINGLETON_GFX);
    CRefPtr<IDataStream> stream = OpenResourceFile(GetSharedResourceName(), "SharedResource.Texture.Ext");
    if (!stream)
        return LoadStandIn(gfx, headerOnly);
    int maxWidth = 0;
    int maxHeight = 0;
    MaxTextureSize(gfx, &maxWidth, &maxHeight);
    SDDSHeader header;
    if (!ReadDDSHeader(stream, maxWidth, maxHeight, &header))
        return false;
    // Recorded before the levels are read, so size and format stay known even when LoadLevels
    // fails.
    Describe(header.width, header.height, header.formatCode);
    return headerOnly || LoadLevels(gfx, stream, header);
}

bool CTexture::LoadLevels(IGFX* gfx, IDataStream* stream, const SDDSHeader& header) {
    // A format the engine cannot draw, or levels the file does not hold,
    // are refused before the device is asked for anything.
    if (header.formatCode == TEXTURE_CODE_UNKNOWN) {
        DebugTrace("Texture \"%s\": the file's pixel format is none the engine draws\n",
                   GetSharedResourceName());
        return false;
    }
    if (gfx == nullptr || !DDSLevelsFit(stream, header))
        return false;
    // Nothing is returned: the engine passes the new texture to this object, and the check below
    // looks for it.
    gfx->CreateTexture(header.width, header.height, header.levels, header.formatCode, TEXTURE_POOL_MANAGED,
                       this);
    if (HeldD3DTexture() == nullptr)
        return false;
    for (int level = 0; level < header.levels; ++level) {
        D3DLOCKED_RECT locked = {};
        // Any failure from here on drops the whole texture, so a partly filled one is never drawn
        // and a later GetD3DTexture tries the load again.
        if (!LockRect(level, &locked)) {
            Unload();
            return false;
        }
        const bool read = ReadDDSLevel(stream, DDSLevelLayout(header, level),
                                       static_cast<BYTE*>(locked.pBits), locked.Pitch);
        // Unlocked before the result of the read is looked at, so a failed read does not leave the
        // level locked.
        UnlockRect(level);
        if (!read) {
            Unload();
            return false;
        }
    }
    return true;
}

bool CTexture::LoadStandIn(IGFX* gfx, bool headerOnly) {
    Describe(STAND_IN_SIDE, STAND_IN_SIDE, TEXTURE_CODE_A8R8G8B8);
    if (headerOnly)
        return true;
    if (gfx == nullptr)
        return false;
    gfx->CreateTexture(STAND_IN_SIDE, STAND_IN_SIDE, 1, TEXTURE_CODE_A8R8G8B8, TEXTURE_POOL_MANAGED, this);
    if (HeldD3DTexture() == nullptr)
        return false;
    // The result does not depend on the picture: once the texture exists the load has succeeded,
    // even if no image could be copied into it.
    CopyStandInPicture();
    return true;
}

void CTexture::CopyStandInPicture() {
    auto* images = FindSingleton<IImageProcessor>(SINGLETON_IMAGE_PROCESSOR);
    if (images == nullptr)
        return;
    CRefPtr<IImage> image = images->CreateImageWithFormat(STAND_IN_SIDE, STAND_IN_SIDE, IMAGE_FORMAT_32BIT);
    // The copy takes 32 rows of 32 pixels from the image: one of another
    // size would be read past its end.
    if (!image || image->GetWidth() != STAND_IN_SIDE || image->GetHeight() != STAND_IN_SIDE ||
        image->GetPixels() == nullptr)
        return;
    D3DLOCKED_RECT locked = {};
    if (!LockRect(0, &locked))
        return;
    // A packed row is 32 × 4 = 128 bytes, so a pitch of 128 copies all 4096 bytes at once and a
    // pitch of 256 copies row by row.
    CopyPictureRows(static_cast<BYTE*>(locked.pBits), locked.Pitch,
                    reinterpret_cast<const BYTE*>(image->GetPixels()));
    UnlockRect(0);
}

void CTexture::Unload() {
    TakeD3DTexture(nullptr);
    // The estimate goes with the texture, so an unloaded one no longer counts as taking memory.
    SetEstimatedSize(0);
}

bool CTexture::LockRect(int level, D3DLOCKED_RECT* locked) {
    // Works on the held texture and does not load one. LoadLevels locks through here, so calling
    // GetD3DTexture instead could start a load inside a load.
    IDirect3DTexture8* texture = HeldD3DTexture();
    return texture != nullptr && locked != nullptr && level >= 0 &&
           SUCCEEDED(texture->LockRect(static_cast<UINT>(level), locked, nullptr, TEXTURE_LOCK_FLAGS));
}

bool CTexture::UnlockRect(int level) {
    IDirect3DTexture8* texture = HeldD3DTexture();
    return texture != nullptr && level >= 0 && SUCCEEDED(texture->UnlockRect(static_cast<UINT>(level)));
}

// After a failed load nothing is held, so each further call opens the file and tries again.
IDirect3DTexture8* CTexture::GetD3DTexture() {
    if (HeldD3DTexture() == nullptr)
        Load(0);
    return HeldD3DTexture();
}

void CTexture::ClearContents() {
    CBaseTexture::ClearContents();
    nLastUseFrame = 0;
}
