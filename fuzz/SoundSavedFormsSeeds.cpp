// Writes the starting corpus of the sound saved-forms fuzz target into the
// folder given as the only argument: every class of the sound module saved
// as a new object, an engine that was started, stepped and set away from
// its defaults, so that every chunk it saves holds a value of its own, a
// manager with samples in both tables, and sounds of its samples. The
// objects are made by identifier and set up through their interfaces, as
// the program would.

#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/ModuleClasses.h"
#include "game/shell/IGameTimer.h"
#include "kavio/IGlobalVars.h"
#include "sfx/ISFX.h"
#include "sfx/ISound.h"
#include "sfx/SoundManager.h"
#include "sfx/engine/SoundEngine.h"
#include "sfx/sounds/Sound2D.h"
#include "sfx/sounds/Sound3D.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/NullModules.h"
#include "tests/support/RecordingSoundLibrary.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/SaverTestSupport.h"

namespace {

class CSeedTimer : public CNullGameTimer {
public:
    Milliseconds GetRealTime() override { return 123456; }
};

// Started (its output active, the listener distance read), stepped at a real
// time, its melody quieter and everything paused.
CRefPtr<ISFX> SetEngine() {
    CRefPtr<ISFX> engine = CreateCommonObject<ISFX>(CLASS_ID_SFX);
    if (!engine)
        return nullptr;
    FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)->SetVar("Sound.Listener.Distance", "20");
    if (!engine->Start(nullptr, 0, 2, 44100, 32))
        return nullptr;
    const CRegistrySlot timer(SINGLETON_GAME_TIMER, new CSeedTimer);
    engine->Update();
    engine->SetStreamVolume(0.25f);
    engine->PauseAll(true);
    engine->PauseStream(true);
    return engine;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    // The engine names its output when it starts; the build's log needs none.
    const CDebugOutputCapture quiet([](const char*) {});
    SoundLibraryCalls().Reset();
    if (!WriteNewObjectSeeds(folder))
        return 1;
    CRefPtr<ISFX> engine = SetEngine();
    if (!engine)
        return 1;
    WriteSeed(folder, "engine-set", SavedModuleInput(CLASS_ID_SFX, engine));
    engine->Stop();

    CRefPtr<ISoundManager> sounds = CreateCommonObject<ISoundManager>(CLASS_ID_SOUND_MANAGER);
    if (!sounds)
        return 1;
    CRefPtr<ISound> shot = sounds->Create2DSound("sounds\\shot");
    CRefPtr<ISound> engineHum = sounds->Create3DSound("sounds\\engine");
    if (!shot || !engineHum)
        return 1;
    shot->SetVolume(0.5f);
    shot->SetPan(-0.25f);
    const CVec3 place = {10.0f, 20.0f, 30.0f};
    engineHum->SetPosition(&place);
    WriteSeed(folder, "manager-with-samples", SavedModuleInput(CLASS_ID_SOUND_MANAGER, sounds));
    WriteSeed(folder, "sound-2d-with-sample", SavedModuleInput(CLASS_ID_SOUND_2D, shot));
    WriteSeed(folder, "sound-3d-with-sample", SavedModuleInput(CLASS_ID_SOUND_3D, engineHum));
    return 0;
}
