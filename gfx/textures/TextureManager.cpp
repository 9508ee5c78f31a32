/*
 * Hands out named textures from one table and decides which files they come from and when their
 * memory is given back. The file suffix lives in sExtension but takes effect through a global
 * variable that textures read when they open their file, so it must be published before anything
 * is reloaded.
 */
#include "gfx/textures/TextureManager.h"

#include <algorithm>
#include <vector>

#include "base/KavioBinding.h"
#include "base/share/ISharedManager.h"
#include "kavio/IGlobalVars.h"

namespace {

constexpr const char* TEXTURE_EXTENSION_VARIABLE = "SharedResource.Texture.Ext";

// The file suffixes of qualities 1 (compressed), 2 (low) and 3 (high).
constexpr const char* QUALITY_SUFFIXES[] = {"_c.dds", "_l.dds", "_h.dds"};

void PublishExtension(const std::string& extension) {
    if (auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS))
        vars->SetVar(TEXTURE_EXTENSION_VARIABLE, extension.c_str());
}

}  // namespace

int CTextureManager::Serialize(IStructureSaver* saver) {
    oTable.Serialize(saver);
    return 0;
}

bool CTextureManager::Init() {
    PublishExtension(sExtension);
    return true;
}

int CTextureManager::Clear(int mode, int frame, int bytes) {
    switch (mode) {
        case SHARED_CLEAR_ALL:
            return oTable.ClearAll();
        case SHARED_CLEAR_UNREFERENCED:
            return oTable.ClearUnreferenced();
        case TEXTURE_CLEAR_UNUSED_SINCE:
            return FreeUnusedSince(frame, bytes);
        default:
            return 0;
    }
}

// Frees the longest unused textures first and stops once enough is freed. With bytes = 100 and
// three candidates of 60 bytes, two go and 120 is returned. The CTexture objects stay in the
// table, so pointers to them remain valid.
int CTextureManager::FreeUnusedSince(int frame, int bytes) {
    std::vector<CTexture*> unused;
    oTable.ForEach([&](const std::string& /*name*/, IGFXTexture* held) {
        auto* texture = dynamic_cast<CTexture*>(held);
        if (texture != nullptr && texture->GetLastUseFrame() < frame && texture->GetDataSize() > 0)
            unused.push_back(texture);
    });
    std::stable_sort(unused.begin(), unused.end(), [](const CTexture* a, const CTexture* b) {
        return a->GetLastUseFrame() < b->GetLastUseFrame();
    });
    int freed = 0;
    for (CTexture* texture : unused) {
        if (freed >= bytes)
            break;
        // The size is added before Unload, which resets the estimate to 0.
        freed += texture->GetDataSize();
        texture->Unload();
    }
    return freed;
}

IGFXTexture* CTextureManager::GetTexture(const char* name) {
    return name != nullptr ? oTable.Get(name) : nullptr;
}

const char* CTextureManager::GetTextureName(IGFXTexture* texture) {
    const char* name = texture != nullptr ? oTable.NameOf(texture) : nullptr;
    return name != nullptr ? name : "default";
}

void CTextureManager::SetTextureQuality(int quality) {
    if (quality < 1 || quality > static_cast<int>(std::size(QUALITY_SUFFIXES)))
        return;
    // Quality 2 picks index 1, "_l.dds". A quality out of range has returned above and changed
    // nothing.
    sExtension = QUALITY_SUFFIXES[quality - 1];
    PublishExtension(sExtension);
    // Must come before the headers are read: CTexture::Load returns at once while a Direct3D
    // texture is held and would keep the old file's size and format.
    UnloadAll();
    ReloadHeaders();
}

void CTextureManager::UnloadAll() { oTable.UnloadAll(); }

void CTextureManager::ReloadHeaders() { oTable.ReloadAll(); }

void CTextureManager::ClearContents() {
    oTable.ClearAll();
    oTable.SetSerialMode(SHARE_SERIAL_KEEP_LOADED);
    oTable.SetReloadMode(SHARE_RELOAD_NEVER);
    sExtension = INITIAL_EXTENSION;
}
