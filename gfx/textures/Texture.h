#pragma once
// A texture of the texture manager, read from a DDS file of the main data
// storage: its name followed by the value of "SharedResource.Texture.Ext".
// Load(1) reads the header only (size and format); the Direct3D texture is
// made and filled by the first GetD3DTexture, normally when the engine
// first draws with it, and dropped again by Unload. A missing file is no
// failure: a 32 × 32 picture of the image module stands in.

#include "gfx/IGFXTexture.h"
#include "gfx/textures/BaseTexture.h"
#include "gfx/textures/TextureFormats.h"
#include "kavio/IStructureSaver.h"

class IGFX;
class IDataStream;
struct SDDSHeader;

constexpr ChunkID CHUNK_TEXTURE_LAST_USE = 1;

class CTexture : public CBaseTexture<IGFXTexture> {
public:
    CTexture() : CBaseTexture(TEXTURE_CODE_UNKNOWN) {}

    // The last-use frame.
    int Serialize(IStructureSaver* saver) override;
    // With another CTexture: exchanges the Direct3D textures and their
    // descriptions. Any other resource is left alone.
    void SwapData(ISharedResource* other) override;
    // Flag 1 reads the header only, 0 the whole file. False, with nothing
    // created, for a file that is not a sound DDS texture: sides from 1 to
    // the adapter's maximum (DEFAULT_MAX_TEXTURE_SIZE where it names none),
    // no more levels than the sides halve into and, for a whole load, a
    // pixel format the engine draws and every level within the file. False
    // too for a whole load the device refuses. True at once when a Direct3D
    // texture is held.
    bool Load(int flag) override;
    // Releases the Direct3D texture; the size and format stay known.
    void Unload() override;

    // Locks the whole level without marking it dirty; false without a
    // Direct3D texture or when the device refuses.
    bool LockRect(int level, D3DLOCKED_RECT* locked) override;
    bool UnlockRect(int level) override;
    // Our device's UpdateTexture copies whole levels, so nothing is marked.
    bool AddDirtyRect(const RECT* /*rect*/) override { return true; }
    // Loads the whole texture first when none is held; null when that fails.
    IDirect3DTexture8* GetD3DTexture() override;

    // The engine's frame number when the texture was last set on a stage.
    int GetLastUseFrame() const { return nLastUseFrame; }
    void SetLastUseFrame(int frame) { nLastUseFrame = frame; }

protected:
    void ClearContents() override;

private:
    // The stand-in for a missing file.
    bool LoadStandIn(IGFX* gfx, bool headerOnly);
    void CopyStandInPicture();
    bool LoadLevels(IGFX* gfx, IDataStream* stream, const SDDSHeader& header);

    int nLastUseFrame = 0;
};
