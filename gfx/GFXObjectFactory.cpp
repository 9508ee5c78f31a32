/*
 * Binds the graphics module's concrete classes to the class identifiers the program creates them
 * by, and hands that table, with a checker, to the module descriptor.
 */
#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"
#include "gfx/ModuleChecker.h"
#include "gfx/buffers/Indices.h"
#include "gfx/buffers/Vertices.h"
#include "gfx/engine/GraphicsEngine.h"
#include "gfx/fonts/Font.h"
#include "gfx/fonts/FontManager.h"
#include "gfx/meshes/GeometryMesh.h"
#include "gfx/meshes/MeshManager.h"
#include "gfx/text/GFXText.h"
#include "gfx/textures/RenderTargetTexture.h"
#include "gfx/textures/Texture.h"
#include "gfx/textures/TextureManager.h"

namespace {

class CGFXObjectFactory : public CBasicObjectFactory {
public:
    // Runs while the module's statics are initialised, so the table needs no separate set-up call.
    CGFXObjectFactory() {
        // This pairing picks the engine: CLASS_ID_GFX yields CGraphicsEngine here, not CGFX.
        RegisterType<CGraphicsEngine>(CLASS_ID_GFX);
        RegisterType<CTextureManager>(CLASS_ID_TEXTURE_MANAGER);
        RegisterType<CMeshManager>(CLASS_ID_MESH_MANAGER);
        RegisterType<CFontManager>(CLASS_ID_FONT_MANAGER);
        RegisterType<CVertices>(CLASS_ID_VERTICES);
        RegisterType<CIndices>(CLASS_ID_INDICES);
        RegisterType<CTexture>(CLASS_ID_TEXTURE);
        RegisterType<CGeometryMesh>(CLASS_ID_GEOMETRY_MESH);
        RegisterType<CFont>(CLASS_ID_FONT);
        RegisterType<CGFXText>(CLASS_ID_GFX_TEXT);
        RegisterType<CRenderTargetTexture>(CLASS_ID_RENDER_TARGET_TEXTURE);
    }
};

CGFXObjectFactory theFactory;
// The descriptor takes this object's address, so it needs static lifetime.
CGFXModuleChecker theChecker;

}  // namespace

// The number equals CLASS_ID_GFX and SINGLETON_GFX but is written out separately.
DEFINE_MODULE_DESCRIPTOR("Graphics (DX8)", 0x10030001, theFactory, &theChecker)

BIND_TO_KAVIO_AT_LOAD()
