// Writes the starting corpus of the sound saved-forms fuzz target into the
// folder given as the only argument: every class of the sound module saved
// as a new object, an engine that was started, stepped and set away from
// its defaults, so that every chunk it saves holds a value of its own, an
// engine with a melody playing and one queued, engines saved while their
// fade worker ran (from full volume and from silence), a manager with
// samples in both tables, sounds of its samples, and play lists in each
// order with names handed out. The objects are made by identifier and set
// up through their interfaces, as the program would.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <tuple>
#include <utility>

#include "fuzz/FuzzSupport.h"
#include "fuzz/ModuleClasses.h"
#include "game/shell/IGameTimer.h"
#include "kavio/IGlobalVars.h"
#include "sfx/IPlayList.h"
#include "sfx/ISFX.h"
#include "sfx/ISound.h"
#include "sfx/SoundManager.h"
#include "sfx/engine/SoundEngine.h"
#include "sfx/music/PlayList.h"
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

// Started, with a looped melody playing and another queued: with no engine
// in the registry a fade request only queues.
CRefPtr<ISFX> MelodyEngine() {
    CRefPtr<ISFX> engine = CreateCommonObject<ISFX>(CLASS_ID_SFX);
    if (!engine || !engine->Start(nullptr, 0, 2, 44100, 32))
        return nullptr;
    engine->PlayStream("music\\theme", true, 0);
    engine->PlayStream("music\\battle", false, 2000);
    return engine;
}

// An engine saved while its fade worker holds after its first tick, from
// the stream volume given.
std::string FadingEngineInput(float volume) {
    CRefPtr<CSoundEngine> engine = new CSoundEngine;
    const CRegistrySlot published(SINGLETON_SFX, engine.Get());
    if (!engine->Start(nullptr, 0, 2, 44100, 32))
        return {};
    std::atomic<int> ticks{0};
    std::atomic<bool> release{false};
    engine->GetFadeOff().SetTickWait([&](DWORD) {
        ++ticks;
        for (int i = 0; i < 5000 && !release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    engine->PlayStream("music\\theme", false, 0);
    engine->SetStreamVolume(volume);
    engine->PlayStream("music\\battle", true, 3000);
    for (int i = 0; i < 5000 && ticks == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string input = ticks != 0 ? SavedModuleInput(CLASS_ID_SFX, engine) : std::string();
    release = true;
    engine->Stop();
    return input;
}

CRefPtr<IPlayList> PlayList(int mode, int handedOut) {
    CRefPtr<IPlayList> list = CreateCommonObject<IPlayList>(CLASS_ID_PLAY_LIST);
    if (!list)
        return nullptr;
    list->SetMode(mode);
    for (const char* name : {"music\\one", "music\\two", "music\\three", "music\\four"})
        list->Add(name);
    for (int i = 0; i < handedOut; ++i)
        list->GetNext();
    return list;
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

    SoundLibraryCalls().openStreams = true;
    CRefPtr<ISFX> melodies = MelodyEngine();
    if (!melodies)
        return 1;
    WriteSeed(folder, "engine-melodies", SavedModuleInput(CLASS_ID_SFX, melodies));
    melodies->Stop();
    for (const auto& [name, volume] :
         {std::pair{"engine-fading", 1.0f}, {"engine-fading-from-silence", 0.0f}}) {
        const std::string input = FadingEngineInput(volume);
        if (input.empty())
            return 1;
        WriteSeed(folder, name, input);
    }
    for (const auto& [name, mode, handedOut] : {std::tuple{"play-list-sequential", PLAY_LIST_SEQUENTIAL, 2},
                                                {"play-list-shuffled", PLAY_LIST_SHUFFLED, 1},
                                                {"play-list-cyclic", PLAY_LIST_CYCLIC, 5}}) {
        CRefPtr<IPlayList> list = PlayList(mode, handedOut);
        if (!list)
            return 1;
        WriteSeed(folder, name, SavedModuleInput(CLASS_ID_PLAY_LIST, list));
    }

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
