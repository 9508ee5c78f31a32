/*
 * Ties the sound module's class identifiers to the classes made for them, and hands the filled
 * factory to the module descriptor.
 */
#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"
#include "sfx/SoundManager.h"
#include "sfx/engine/SoundEngine.h"
#include "sfx/music/PlayList.h"
#include "sfx/sounds/Sound2D.h"
#include "sfx/sounds/Sound3D.h"

namespace {

class CSoundObjectFactory : public CBasicObjectFactory {
public:
    CSoundObjectFactory() {
        // This identifier yields CSoundEngine here, not the silent CSFX.
        RegisterType<CSoundEngine>(CLASS_ID_SFX);
        RegisterType<CSoundSample>(CLASS_ID_SOUND_SAMPLE);
        RegisterType<CSoundManager>(CLASS_ID_SOUND_MANAGER);
        RegisterType<CSound2D>(CLASS_ID_SOUND_2D);
        RegisterType<CSound3D>(CLASS_ID_SOUND_3D);
        RegisterType<CPlayList>(CLASS_ID_PLAY_LIST);
    }
};

// Its constructor does the registering, so the table fills during static initialisation.
CSoundObjectFactory theFactory;

}  // namespace

DEFINE_MODULE_DESCRIPTOR("Sound (FMOD)", 0x10090001, theFactory, nullptr)

BIND_TO_KAVIO_AT_LOAD()
