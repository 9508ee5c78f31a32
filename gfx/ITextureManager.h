#pragma once
// The texture manager: textures shared by name, loaded from the data storage
// at the quality chosen, each held by the manager until it is cleared.
// Returned textures carry no reference for the caller; one that keeps a
// texture takes its own.

#include "base/share/ISharedManager.h"

class IGFXTexture;

constexpr int SINGLETON_TEXTURE_MANAGER = 0x10030002;

class ITextureManager : public ISharedManager {
public:
    // Null when the texture cannot be loaded; nothing is kept then.
    virtual IGFXTexture* GetTexture(const char* name) = 0;
    // The name under which the manager holds the texture, or "default".
    virtual const char* GetTextureName(IGFXTexture* texture) = 0;
    // 1 compressed, 2 low, 3 high: chooses the file suffix ("_c.dds",
    // "_l.dds", "_h.dds"), publishes it as "SharedResource.Texture.Ext" and
    // loads the textures already held again. Any other value changes nothing.
    virtual void SetTextureQuality(int quality) = 0;

protected:
    ~ITextureManager() = default;
};
