#pragma once
// The texture manager: one table of textures (CTexture) keyed by name,
// each created and its header read on the first GetTexture of its name,
// and the file suffix of the quality chosen, published as
// "SharedResource.Texture.Ext". The engine unloads every texture before a
// device reset and reads the headers again after it; the Direct3D textures
// come back when each texture is next drawn.

#include <string>

#include "base/share/BasicShare.h"
#include "gfx/ITextureManager.h"
#include "gfx/textures/Texture.h"

constexpr int CLASS_ID_TEXTURE_MANAGER = 0x10030002;

// The table's chunk in saved games: no other chunk of a game's main data
// uses it.
constexpr ChunkID CHUNK_TEXTURE_TABLE = 104;

// The manager's own clearing mode: frees the Direct3D textures least
// recently drawn before a frame, up to a number of bytes.
constexpr int TEXTURE_CLEAR_UNUSED_SINCE = 2;

class CTextureShare : public CBasicShare<IGFXTexture, CLASS_ID_TEXTURE> {
public:
    // The manager keeps the extension, which the quality changes.
    CTextureShare() : CBasicShare(CHUNK_TEXTURE_TABLE, "") {}
};

class CTextureManager : public CTRefCount<ITextureManager> {
public:
    // The table.
    int Serialize(IStructureSaver* saver) override;

    // Publishes the extension; true.
    bool Init() override;
    void SetSerialMode(int mode) override { oTable.SetSerialMode(mode); }
    void SetReloadMode(int mode) override { oTable.SetReloadMode(mode); }
    // SHARED_CLEAR_ALL and SHARED_CLEAR_UNREFERENCED return how many textures
    // went; TEXTURE_CLEAR_UNUSED_SINCE (frame, bytes) returns the bytes freed.
    int Clear(int mode, int frame, int bytes) override;

    IGFXTexture* GetTexture(const char* name) override;
    const char* GetTextureName(IGFXTexture* texture) override;
    void SetTextureQuality(int quality) override;

    // Calls Unload on every texture held.
    void UnloadAll();
    // Names every texture after its key again and reads its header.
    void ReloadHeaders();

    // ".tga" until a quality is chosen.
    const std::string& GetExtension() const { return sExtension; }

protected:
    void ClearContents() override;

private:
    int FreeUnusedSince(int frame, int bytes);

    CTextureShare oTable;
    std::string sExtension = INITIAL_EXTENSION;

    static constexpr const char* INITIAL_EXTENSION = ".tga";
};
