#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"
#include "sfx/SoundManager.h"
#include "sfx/engine/SoundEngine.h"

namespace {

class CSoundObjectFactory : public CBasicObjectFactory {
public:
    CSoundObjectFactory() {
        RegisterType<CSoundEngine>(CLASS_ID_SFX);
        RegisterType<CSoundManager>(CLASS_ID_SOUND_MANAGER);
    }
};

CSoundObjectFactory theFactory;

}  // namespace

DEFINE_MODULE_DESCRIPTOR("Sound (FMOD)", 0x10090001, theFactory, nullptr)

BIND_TO_KAVIO_AT_LOAD()
