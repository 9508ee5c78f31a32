#pragma once
// The graphics module's mesh and font managers while no mesh or font can be
// loaded yet: each is a registered manager with its modes and its published
// extension, and hands out no resource.

#include "base/share/SharedManagerShell.h"
#include "gfx/IFontManager.h"
#include "gfx/IMeshManager.h"

constexpr int CLASS_ID_MESH_MANAGER = 0x10030003;
constexpr int CLASS_ID_FONT_MANAGER = 0x10030004;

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
