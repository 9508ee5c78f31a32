/*
 * Starts the long-lived game objects in one fixed sequence and takes them down again.
 * InitGameSystems wraps the save/load system and the registry in a CGameSystemsStarter and hands
 * it through the Start functions, each of which creates objects on a module's factory or the
 * common one, registers them and initialises those that need it. A step that answers false ends
 * the chain. The running flag turns true after the last step, and ApplyGamma refuses to work
 * before that. CreateMainLoop stands outside the chain and also prepares the crash handler.
 */
#include "game/shell/systems/GameSystems.h"

#include "anim/IAnimationManager.h"
#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"
#include "base/StringFormat.h"
#include "base/share/ISharedManager.h"
#include "game/multiplayer/ICommandsHistory.h"
#include "game/multiplayer/ITransceiver.h"
#include "game/shell/IGameTimer.h"
#include "game/shell/ITextManager.h"
#include "game/shell/mainloop/CrashCommands.h"
#include "game/shell/mainloop/MainLoop.h"
#include "game/shell/modules/MainObjectFactory.h"
#include "game/shell/modules/ModuleLoader.h"
#include "gfx/IGFX.h"
#include "kavio/IGlobalVars.h"
#include "kavio/ISaveLoadSystem.h"
#include "outside/ailogic/IAILogic.h"
#include "outside/image/IImageProcessor.h"
#include "outside/input/IInput.h"
#include "outside/scene/ICursor.h"
#include "outside/scene/IScene.h"
#include "outside/scene/ISceneResources.h"
#include "outside/screens/IInterfaceNotifications.h"
#include "outside/screens/ILinkService.h"
#include "outside/screens/IScreenService.h"
#include "sfx/ISFX.h"
#include "ui/IMaskManager.h"

namespace {

// Class identifiers of the program that start-up creates.
constexpr int CLASS_FILES_INSPECTOR = 0x100101F4;
constexpr int CLASS_GAME_TIMER = 0x10010020;
constexpr int CLASS_TEXT_MANAGER = 0x100A0001;
constexpr int CLASS_COMMANDS_HISTORY = 0x10010191;
constexpr int CLASS_SINGLE_PLAYER_TRANSCEIVER = 0x10010003;
// The single-player transceiver's kind: it takes none.
constexpr int TRANSCEIVER_KIND_SINGLE_PLAYER = -1;
constexpr int CLASS_SCENARIO_TRACKER = 0x10010064;
constexpr int CLASS_USER_PROFILE = 0x10010067;

// Module identifiers and the classes created on their own factories.
constexpr int GFX_MODULE = 0x10030001;
// The same number as GFX_MODULE, used differently: the module's is looked up with FindModule, this
// one is passed to the CreateObject of that module's factory.
constexpr int CLASS_GFX = 0x10030001;
constexpr int CLASS_TEXTURE_MANAGER = 0x10030002;
constexpr int CLASS_MESH_MANAGER = 0x10030003;
constexpr int CLASS_FONT_MANAGER = 0x10030004;
constexpr int SOUND_MODULE = 0x10090001;
constexpr int CLASS_SOUND_MANAGER = 0x10090003;

// How the sound engine starts: driver 0, DirectSound output, 44.1 kHz, 32 channels.
constexpr int SOUND_DRIVER = 0;
constexpr int SOUND_OUTPUT_DIRECTSOUND = 2;
constexpr int SOUND_MIX_RATE = 44100;
constexpr int SOUND_CHANNELS = 32;
// Sound distances are measured in half map cells: half a tile's diagonal, 32·√2 / 2.
constexpr float SOUND_DISTANCE_FACTOR = 2 * 16.0f * 1.4142135f * 0.5f;

const char* const TEXT_TABLES[] = {"textes\\strings.txt", "textes\\tooltips.txt", "textes\\acks.txt"};

// Visible in this file alone; other files read it through AreGameSystemsRunning.
bool gameSystemsRunning = false;

// Creates, registers and starts objects for InitGameSystems. Every step
// answers false when its module or class is not there, with a debugger line
// that names what is missing, so that start-up stops there.
class CGameSystemsStarter {
public:
    // Keeps plain pointers without taking references, which is enough for a starter that lives on
    // InitGameSystems' stack. The common factory stays null until JoinMainFactory fetches it.
    CGameSystemsStarter(ISaveLoadSystem* sls, ISingleton* registry) : pSLS(sls), pRegistry(registry) {}

    ISingleton* Registry() const { return pRegistry; }

    // The common factory after the program's joined it.
    bool JoinMainFactory() {
        // The program's factory has to be added before the common one is used, since the Start
        // functions ask Common() for the program's own classes.
        pSLS->AddFactory(GetMainObjectFactory());
        pCommon = pSLS->GetFactory();
        return pCommon != nullptr;
    }

    IObjectFactory* Common() const { return pCommon; }

    // A null answer may go straight into Create or Publish, which pass the null on, so callers
    // check only the object they get at the end.
    IObjectFactory* Module(int moduleID) const {
        SModuleDescriptor* module = FindModule(moduleID);
        if (module == nullptr)
            DebugTrace("Game systems: module 0x%.8x is not loaded\n", moduleID);
        return module != nullptr ? module->Factory : nullptr;
    }

    // A new object of the class, unheld; null when there is no factory or it
    // does not know the class.
    template <class I>
    I* Create(IObjectFactory* factory, int classID) const {
        // A null factory gives null without a debugger line: Module has already named the missing
        // module, and a second message would blame the class.
        IRefCount* object = factory != nullptr ? factory->CreateObject(classID) : nullptr;
        if (object == nullptr && factory != nullptr)
            DebugTrace("Game systems: class 0x%.8x cannot be created\n", classID);
        // The cast is not checked at run time, so `I` must be an interface that the class with
        // this identifier really implements. A wrong pair still compiles.
        return static_cast<I*>(object);
    }

    // Creates the class and registers it under `singletonID`; the registry
    // holds the only reference. Null when it could not be created.
    template <class I>
    I* Publish(IObjectFactory* factory, int classID, int singletonID) const {
        // Registration comes straight after creation and before any Init the caller makes. An
        // object whose start needs to succeed first is therefore made with Create and registered
        // by hand, as the graphics engine is.
        I* object = Create<I>(factory, classID);
        if (object != nullptr)
            pRegistry->Register(singletonID, object);
        return object;
    }
    template <class I>
    I* Publish(IObjectFactory* factory, int classID) const {
        // For classes whose identifier is also their key in the registry.
        return Publish<I>(factory, classID, classID);
    }

    // Publishes a shared-resource manager and lets it publish its settings.
    bool PublishManager(IObjectFactory* factory, int classID) const {
        auto* manager = Publish<ISharedManager>(factory, classID);
        // False means only that the manager could not be created; the outcome of Init does not
        // enter into the answer.
        if (manager == nullptr)
            return false;
        manager->Init();
        return true;
    }

    // Creates a scene object, starts it with the registry and publishes it.
    bool PublishSceneObject(IObjectFactory* factory, int classID) const {
        // Here Init runs before registration, the reverse of Publish, so the local reference keeps
        // the object alive until the registry takes its own.
        CRefPtr<ISceneObject> object = Create<ISceneObject>(factory, classID);
        if (object == nullptr)
            return false;
        object->Init(pRegistry);
        pRegistry->Register(classID, object);
        return true;
    }

private:
    ISaveLoadSystem* pSLS;
    ISingleton* pRegistry;
    IObjectFactory* pCommon = nullptr;
};

bool StartProgramServices(const CGameSystemsStarter& starter) {
    if (starter.Publish<IRefCount>(starter.Common(), CLASS_FILES_INSPECTOR) == nullptr)
        return false;
    if (starter.Publish<IImageProcessor>(starter.Module(IMAGE_MODULE_ID), CLASS_ID_IMAGE_PROCESSOR) ==
        nullptr)
        return false;
    // The timer is registered under SINGLETON_GAME_TIMER instead of its class identifier, so
    // lookups must use that key.
    auto* timer = starter.Publish<IGameTimer>(starter.Common(), CLASS_GAME_TIMER, SINGLETON_GAME_TIMER);
    if (timer == nullptr)
        return false;
    timer->Init();
    return true;
}

bool StartInputAndGraphics(const CGameSystemsStarter& starter, HWND gfxWindow, HWND inputWindow) {
    auto* input = starter.Publish<IInput>(starter.Module(INPUT_MODULE_ID), CLASS_ID_INPUT);
    if (input == nullptr)
        return false;
    input->Init(inputWindow);

    IObjectFactory* graphics = starter.Module(GFX_MODULE);
    // Held locally until Init succeeds: an engine that refuses to start is released on return and
    // never reaches the registry.
    CRefPtr<IGFX> gfx = starter.Create<IGFX>(graphics, CLASS_GFX);
    if (gfx == nullptr || !gfx->Init(nullptr, gfxWindow))
        return false;
    starter.Registry()->Register(SINGLETON_GFX, gfx);
    // The managers follow the engine's registration, and the && chain keeps their order: textures,
    // meshes, fonts. A failure leaves the later ones uncreated.
    return starter.PublishManager(graphics, CLASS_TEXTURE_MANAGER) &&
           starter.PublishManager(graphics, CLASS_MESH_MANAGER) &&
           starter.PublishManager(graphics, CLASS_FONT_MANAGER);
}

bool StartSound(const CGameSystemsStarter& starter, HWND soundWindow) {
    IObjectFactory* sound = starter.Module(SOUND_MODULE);
    // SINGLETON_SFX serves both as the class identifier for the factory and as the registry key.
    auto* sfx = starter.Publish<ISFX>(sound, SINGLETON_SFX);
    if (sfx == nullptr)
        return false;
    sfx->Start(soundWindow, SOUND_DRIVER, SOUND_OUTPUT_DIRECTSOUND, SOUND_MIX_RATE, SOUND_CHANNELS);
    // The factor comes to 2 · 16 · 1.4142135 · 0.5, about 22.63.
    sfx->SetDistanceFactor(SOUND_DISTANCE_FACTOR);
    auto* vars = FindSingleton<IGlobalVars>(starter.Registry(), SINGLETON_GLOBAL_VARS);
    const char* rolloff = vars != nullptr ? vars->GetVar("Sound.RolloffFactor") : nullptr;
    // Without the variable, or without the variables service, the factor is 1.0.
    sfx->SetRolloffFactor(rolloff != nullptr ? ParseFloat(rolloff) : 1.0f);
    return starter.PublishManager(sound, CLASS_SOUND_MANAGER);
}

bool StartSceneServices(const CGameSystemsStarter& starter) {
    IObjectFactory* scene = starter.Module(SCENE_MODULE_ID);
    if (!starter.PublishSceneObject(scene, CLASS_ID_SCENE_OBJECT_3))
        return false;
    auto* cursor = starter.Publish<ICursor>(scene, CLASS_ID_CURSOR);
    if (cursor == nullptr)
        return false;
    // The cursor is already registered when it receives the registry, and it starts at position 0,
    // 0.
    cursor->Init(starter.Registry());
    cursor->SetPosition(0, 0);
    return starter.PublishManager(scene, SINGLETON_SCENE_RESOURCES);
}

bool StartAILogic(const CGameSystemsStarter& starter) {
    IObjectFactory* ai = starter.Module(AI_LOGIC_MODULE_ID);
    auto* logic = starter.Publish<IAILogic>(ai, CLASS_ID_AI_LOGIC);
    if (logic == nullptr)
        return false;
    // The part is optional: when the logic has none, start-up goes on without it.
    if (IAILogicPart* part = logic->GetSubObject())
        part->Init();
    return starter.Publish<IRefCount>(ai, CLASS_ID_AI_LOGIC_SERVICE) != nullptr;
}

bool StartTexts(const CGameSystemsStarter& starter) {
    auto* texts = starter.Publish<ITextManager>(starter.Common(), CLASS_TEXT_MANAGER, SINGLETON_TEXT_MANAGER);
    if (texts == nullptr)
        return false;
    texts->Init();
    // The result of a load does not stop start-up. Keys of a table that could not be read are
    // simply absent, and GetString then looks for them as dialogs.
    for (const char* table : TEXT_TABLES)
        texts->LoadTextTable(table);
    return true;
}

bool StartGameServices(const CGameSystemsStarter& starter) {
    if (starter.Publish<IRefCount>(starter.Common(), CLASS_COMMANDS_HISTORY, SINGLETON_COMMANDS_HISTORY) ==
        nullptr)
        return false;
    // The transceiver is created unregistered, initialised with the registry and only then
    // registered. The commands history is in the registry by that time.
    CRefPtr<ITransceiver> transceiver =
        starter.Create<ITransceiver>(starter.Common(), CLASS_SINGLE_PLAYER_TRANSCEIVER);
    if (transceiver == nullptr)
        return false;
    transceiver->Init(starter.Registry(), TRANSCEIVER_KIND_SINGLE_PLAYER);
    starter.Registry()->Register(SINGLETON_TRANSCEIVER, transceiver);
    return true;
}

bool StartInterfaceServices(const CGameSystemsStarter& starter) {
    // Screens and links are initialised after they are published; the notifications object between
    // them only has to exist.
    auto* screens = starter.Publish<IScreenService>(starter.Common(), CLASS_ID_SCREEN_SERVICE);
    if (screens == nullptr)
        return false;
    screens->Init();
    if (starter.Publish<IInterfaceNotifications>(starter.Common(), CLASS_ID_INTERFACE_NOTIFICATIONS) ==
        nullptr)
        return false;
    auto* links = starter.Publish<ILinkService>(starter.Common(), CLASS_ID_LINK_SERVICE);
    if (links == nullptr)
        return false;
    links->Init();
    return true;
}

}  // namespace

bool InitGameSystems(HWND gfxWindow, HWND inputWindow, HWND soundWindow, int /*flag*/) {
    const SKavioBinding& kavio = GetKavioBinding();
    // Both the save/load system and the registry must be bound before this call; nothing is
    // created without them.
    if (kavio.pSLS == nullptr || kavio.pSingleton == nullptr)
        return false;
    CGameSystemsStarter starter(kavio.pSLS, kavio.pSingleton);
    // The || chain runs from left to right and stops at the first failure, so the order of the
    // terms is the start order. JoinMainFactory must stay first, because later steps create
    // objects on the common factory.
    if (!starter.JoinMainFactory() || !StartProgramServices(starter) ||
        !StartInputAndGraphics(starter, gfxWindow, inputWindow) || !StartSound(starter, soundWindow) ||
        !starter.PublishManager(starter.Module(ANIMATION_MODULE_ID), CLASS_ID_ANIMATION_MANAGER) ||
        !StartSceneServices(starter) || !StartAILogic(starter) || !StartTexts(starter) ||
        !starter.PublishSceneObject(starter.Module(SCENE_MODULE_ID), CLASS_ID_SCENE) ||
        !starter.PublishSceneObject(starter.Module(SCENE_MODULE_ID), CLASS_ID_SCENE_OBJECT_2))
        return false;
    // Reached only when every step above succeeded. The tracker and the user profile come last and
    // need no more than to be created and registered.
    if (!starter.PublishManager(starter.Common(), CLASS_ID_MASK_MANAGER) || !StartGameServices(starter) ||
        !StartInterfaceServices(starter) ||
        starter.Publish<IRefCount>(starter.Common(), CLASS_SCENARIO_TRACKER) == nullptr ||
        starter.Publish<IRefCount>(starter.Common(), CLASS_USER_PROFILE) == nullptr)
        return false;
    // Set after the final step, so a start that failed halfway never counts as running.
    gameSystemsRunning = true;
    return true;
}

void ShutdownGameSystems() {
    // Both lookups allow for a missing object, so this also works after a start that broke off
    // early. Stopping comes before UnloadModules, which clears the registry the lookups depend on.
    if (auto* sfx = FindSingleton<ISFX>(SINGLETON_SFX))
        sfx->Stop();
    if (auto* transceiver = FindSingleton<ITransceiver>(SINGLETON_TRANSCEIVER))
        transceiver->Done();
    UnloadModules();
}

bool AreGameSystemsRunning() { return gameSystemsRunning; }

IMainLoop* CreateMainLoop() {
    RegisterCrashCommand(new CSaveCommandsHistoryCommand);
    auto* mainLoop = new CMainLoop;
    // The emergency save needs the loop, so it is made after it. When none can be made, only the
    // history command is registered and the loop is still returned.
    if (IBaseCommand* emergencySave = CreateEmergencySave(mainLoop))
        RegisterCrashCommand(emergencySave);
    return mainLoop;
}
