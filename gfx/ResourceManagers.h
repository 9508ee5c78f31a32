#pragma once
// The graphics module's three shared-resource managers while no texture, mesh
// or font can be loaded yet: each is a registered manager with its modes and
// its published extension, and hands out no resource.

#include <string>

#include "base/share/SharedManagerShell.h"
#include "gfx/IFontManager.h"
#include "gfx/IMeshManager.h"
#include "gfx/ITextureManager.h"

constexpr int CLASS_ID_TEXTURE_MANAGER = 0x10030002;
constexpr int CLASS_ID_MESH_MANAGER = 0x10030003;
constexpr int CLASS_ID_FONT_MANAGER = 0x10030004;

class CTextureManager : public CTSharedManagerShell<ITextureManager> {
public:
    CTextureManager() : CTSharedManagerShell({}) {}

    IGFXTexture* GetTexture(const char* /*name*/) override { return nullptr; }
    // No texture is held under any name.
    const char* GetTextureName(IGFXTexture* /*texture*/) override { return "default"; }
    void SetTextureQuality(int quality) override;

    // The file suffix of the quality chosen last; empty before any.
    const std::string& GetExtension() const { return sExtension; }

private:
    std::string sExtension;
};

class CMeshManager : public CTSharedManagerShell<IMeshManager> {
public:
    CMeshManager() : CTSharedManagerShell({{"SharedResource.Mesh.Ext", ""}}) {}

    IGFXMesh* GetMesh(const char* /*name*/) override { return nullptr; }
};

class CFontManager : public CTSharedManagerShell<IFontManager> {
public:
    CFontManager() : CTSharedManagerShell({{"SharedResource.Font.Metrics.Ext", "\\1.tfd"}}) {}

    IGFXFont* GetFont(const char* /*name*/) override { return nullptr; }
};
