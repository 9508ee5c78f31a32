#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"
#include "gfx/GFX.h"
#include "gfx/ResourceManagers.h"

namespace {

class CGFXObjectFactory : public CBasicObjectFactory {
public:
    CGFXObjectFactory() {
        RegisterType<CGFX>(CLASS_ID_GFX);
        RegisterType<CTextureManager>(CLASS_ID_TEXTURE_MANAGER);
        RegisterType<CMeshManager>(CLASS_ID_MESH_MANAGER);
        RegisterType<CFontManager>(CLASS_ID_FONT_MANAGER);
    }
};

CGFXObjectFactory theFactory;

}  // namespace

DEFINE_MODULE_DESCRIPTOR("Graphics (DX8)", 0x10030001, theFactory, nullptr)

BIND_TO_KAVIO_AT_LOAD()
