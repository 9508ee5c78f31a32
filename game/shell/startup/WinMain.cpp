#include "game/shell/startup/WinMain.h"

#include <cstdlib>
#include <exception>

#include "base/GlobalVar.h"
#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "base/StringFormat.h"
#include "base/Vectors.h"
#include "game/database/IObjectsDB.h"
#include "game/multiplayer/ICommandsHistory.h"
#include "game/scenario/IScenarioTracker.h"
#include "game/scenario/IUserProfile.h"
#include "game/shell/IFilesInspector.h"
#include "game/shell/IFilesInspectorEntryCollector.h"
#include "game/shell/IMainLoop.h"
#include "game/shell/commands/ICChangeMOD.h"
#include "game/shell/commands/ICExitGame.h"
#include "game/shell/consts/GameConsts.h"
#include "game/shell/inspector/FilesInspector.h"
#include "game/shell/inspector/FilesInspectorEntryCollector.h"
#include "game/shell/modules/ModuleLoader.h"
#include "game/shell/startup/CommandLine.h"
#include "game/shell/startup/DataFolder.h"
#include "game/shell/startup/DemoSettings.h"
#include "game/shell/startup/GlobalVarSetting.h"
#include "game/shell/startup/ProgramFolder.h"
#include "game/shell/startup/StartAction.h"
#include "game/shell/startup/StartupLogs.h"
#include "game/shell/startup/TimeMeter.h"
#include "game/shell/startup/UnicodeString.h"
#include "game/shell/startup/VideoMode.h"
#include "game/shell/systems/GameSystems.h"
#include "game/shell/window/MainWindow.h"
#include "gfx/IFontManager.h"
#include "gfx/IGFX.h"
#include "gfx/ITextureManager.h"
#include "kavio/IConsoleBuffer.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IDataTable.h"
#include "kavio/IGlobalVars.h"
#include "kavio/IOptionSystem.h"
#include "kavio/IRandomGen.h"
#include "kavio/ISaveLoadSystem.h"
#include "outside/input/IInput.h"
#include "outside/network/INetDriver.h"
#include "outside/scene/ICursor.h"
#include "platform/com/ComError.h"
#include "platform/crash/CrashHandler.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Threads.h"
#include "sfx/ISFX.h"

namespace {

constexpr char WINDOW_TITLE[] = " Ostenval Game";
constexpr char WINDOW_CLASS[] = "Q4_ENGINE";
constexpr int GAME_SYSTEMS_FLAG = 1;

constexpr char CONSTS_FILE[] = "consts.xml";
constexpr char DATA_ROOT[] = "base";
constexpr int DEFAULT_NET_GAME_VERSION = 1;
constexpr char ONLINE_GAME_NAME[] = "Corvane";
constexpr char ONLINE_CHAT_NAME[] = "#GSP!Corvane";

// The lists of files the screens offer, collected in one walk of the data.
const struct {
    const char* name;
    const char* pattern;
} INSPECTED_LISTS[] = {
    {"tutorial", "scenarios\\tutorials\\;.xml"},
    {"custom_missions", "scenarios\\custom\\missions\\;.xml"},
    {"custom_chapters", "scenarios\\custom\\chapters\\;.xml"},
    {"custom_campaigns", "scenarios\\custom\\campaigns\\;.xml"},
    {"maps_multiplayer_xml", "maps\\multiplayer\\;.xml"},
    {"maps_multiplayer_cvm", "maps\\multiplayer\\;.cvm"},
};

// Clockwise faces are culled (Direct3D's D3DCULL_CW).
constexpr int CULL_MODE_CLOCKWISE = 2;
// The depth the screen projection maps onto the depth buffer's range.
constexpr float PROJECTION_DEPTH = 8192.0f;

// Cards that draw faster with the game's own vertex buffers.
constexpr int OPT_BUFFERS_CARDS[] = {11, 12};

constexpr char START_SCRIPT[] = "Exec( \"autoexec.cfg\" )";
constexpr uint32_t START_SCRIPT_COLOR = 0xff0000ff;

constexpr char CUSTOM_MISSION[] = "custom_mission";
constexpr int CUSTOM_MISSION_CAMPAIGN_KIND = 4;
constexpr char INTRO_ONLY_CUT_SCENE[] = "movies\\intro_only";

// An inactive window leaves the processor to the others.
constexpr DWORD INACTIVE_FRAME_SLEEP_MS = 40;

SRunSummary runSummary;

std::string GlobalVarText(const char* name) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    const char* value = vars != nullptr ? vars->GetVar(name) : nullptr;
    return value != nullptr ? value : "";
}

void SetOption(const char* name, const std::wstring& text) {
    const _variant_t value(text.c_str());
    if (auto* options = FindSingleton<IOptionSystem>(SINGLETON_OPTION_SYSTEM))
        options->SetValue(name, &value);
}

// "consts.xml" of the main storage as a table; null without the file, whose
// table would answer every read with an error.
CRefPtr<IDataTable> OpenConstsTable(ISaveLoadSystem* sls, IDataStorage* storage) {
    CRefPtr<IDataStream> stream =
        storage != nullptr ? storage->OpenStream(CONSTS_FILE, STREAM_ACCESS_READ) : nullptr;
    return stream ? sls->CreateDataTableXML(stream, DATA_ROOT) : nullptr;
}

// Every constant from the table, or its default when the file is missing or
// unreadable (a document without the root element answers with errors).
void LoadGameConstants(IDataTable* table) {
    try {
        LoadConsts(table);
    } catch (const _com_error&) {
        LoadConsts(nullptr);
    }
}

int ReadNetGameVersion(IDataTable* table) {
    try {
        return GetTableValue(table, "Net", "GameVersion", DEFAULT_NET_GAME_VERSION);
    } catch (const _com_error&) {
        return DEFAULT_NET_GAME_VERSION;
    }
}

// Mounts the data as singleton 0; false for the forbidden data folder.
bool MountMainStorage(ISaveLoadSystem* sls, ISingleton* registry) {
    const std::string dataFolder = GlobalVarText("DataDir");
    if (!dataFolder.empty() && IsForbiddenDataFolder(dataFolder)) {
        ShowForbiddenDataFolderBox();
        return false;
    }
    runSummary.dataStorage = MainStoragePath(dataFolder);
    registry->Register(SINGLETON_MAIN_STORAGE, sls->CreateStorage(runSummary.dataStorage.c_str(),
                                                                  STREAM_ACCESS_READ, STORAGE_TYPE_MOD));
    return true;
}

// The services that need the data but no game system: constants, video
// modes, the game database and the network driver.
void StartDataServices(ISaveLoadSystem* sls, ISingleton* registry, const SStartupInfo& info,
                       CTimeMeter& meter) {
    auto* storage = FindSingleton<IDataStorage>(registry, SINGLETON_MAIN_STORAGE);
    ReadDemoSettings(storage);

    meter.Mark();
    LoadGameConstants(OpenConstsTable(sls, storage));
    SetVideoModeVariables(info);
    meter.Print("consts table");

    CRefPtr<IObjectsDB> database = CreateObjectsDB();
    registry->Register(SINGLETON_OBJECTS_DB, database);
    sls->SetGDB(database);

    SetGlobalVar("GameSpyGameName", ONLINE_GAME_NAME);
    SetGlobalVar("GameSpyEngineName", ONLINE_GAME_NAME);
    SetGlobalVar("GameSpyChatName", ONLINE_CHAT_NAME);
    SetGlobalVar("NetGameVersion", FormatString("%d", ReadNetGameVersion(OpenConstsTable(sls, storage))));

    IObjectFactory* factory = sls->GetFactory();
    CRefPtr<IRefCount> driver = factory != nullptr ? factory->CreateObject(CLASS_ID_NET_DRIVER) : nullptr;
    registry->Register(SINGLETON_NET_DRIVER, driver);
}

// Sets up the lists of files the screens offer and walks the main storage once.
void InspectMainStorage(ISaveLoadSystem* sls) {
    auto* inspector = FindSingleton<IFilesInspector>(CLASS_ID_FILES_INSPECTOR);
    IObjectFactory* factory = sls->GetFactory();
    if (inspector == nullptr || factory == nullptr)
        return;
    for (const auto& list : INSPECTED_LISTS) {
        CRefPtr<IRefCount> object = factory->CreateObject(CLASS_ID_FILES_INSPECTOR_ENTRY_COLLECTOR);
        auto* collector = dynamic_cast<IFilesInspectorEntryCollector*>(object.Get());
        if (collector == nullptr)
            continue;
        collector->Configure(list.pattern);
        inspector->AddEntry(list.name, collector);
    }
    if (auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE))
        inspector->InspectStorage(storage);
}

// Opens the between-missions mode and sets the engine up for the screens;
// false when the engine refuses the mode.
bool StartGraphics(SStartupInfo& info) {
    ReadInterMissionMode(info);
    auto* gfx = FindSingleton<IGFX>(SINGLETON_GFX);
    // The projection below divides by the size.
    if (gfx == nullptr || info.SizeX <= 0 || info.SizeY <= 0 ||
        !gfx->SetMode(info.SizeX, info.SizeY, info.BPP, info.Stencil, info.ScreenMode, info.Frequency))
        return false;
    gfx->SetCullMode(CULL_MODE_CLOCKWISE);
    // Screen pixels to the unit square; the depth is spread over a range a
    // little more than twice the screen's height beyond the screen.
    CMatrix4 projection = {};
    projection.m[0] = 2.0f / static_cast<float>(info.SizeX);
    projection.m[5] = 2.0f / static_cast<float>(info.SizeY);
    const float depth = -1.0f / (2.0f * static_cast<float>(info.SizeY) + PROJECTION_DEPTH - 1.0f);
    projection.m[10] = depth;
    projection.m[11] = depth;
    projection.m[15] = 1.0f;
    gfx->SetProjectionMatrix(projection);
    gfx->SetLighting(false);
    if (auto* textures = FindSingleton<ITextureManager>(SINGLETON_TEXTURE_MANAGER))
        textures->SetTextureQuality(info.TextureQuality);
    return true;
}

// The option's text; empty when it is not set or not text.
std::string OptionText(const char* name) {
    _variant_t value;
    auto* options = FindSingleton<IOptionSystem>(SINGLETON_OPTION_SYSTEM);
    if (options == nullptr || !options->GetValue(name, &value) || value.vt != VT_BSTR)
        return "";
    return _bstr_t(value.bstrVal, true).narrow();
}

// The player's configuration, the video card's own options and the
// multiplayer options of the command line, the environment or the
// configuration.
void LoadPlayerSettings(SStartupInfo& info) {
    LoadSaveConfig(true);
    TakeStoredPassword(info, std::getenv(PASSWORD_VARIABLE), OptionText("Multiplayer.ServerPassword"));
    auto* profile = FindSingleton<IUserProfile>(SINGLETON_USER_PROFILE);
    auto* gfx = FindSingleton<IGFX>(SINGLETON_GFX);
    if (profile != nullptr && gfx != nullptr) {
        const int card = gfx->GetVideoCard();
        if (profile->GetVar("Autodetect.VideoCard", 0) != card) {
            profile->SetVar("Autodetect.VideoCard", card);
            for (int optBuffersCard : OPT_BUFFERS_CARDS) {
                if (card == optBuffersCard)
                    SetOption("GFX.OptBuffers", L"ON");
            }
        }
    }
    const std::string room = GlobalVarText("Options.Multiplayer.GameSpyServerName");
    if (!room.empty())
        SetOption("Multiplayer.ServerName", ToUnicodeString(room));
    // The option system keeps the password out of every saved configuration:
    // it is a secret held in the clear.
    if (info.HasPassword)
        SetOption("Multiplayer.ServerPassword", ToUnicodeString(info.Password));
}

void StartCursorAndSound(const SStartupInfo& info) {
    if (auto* cursor = FindSingleton<ICursor>(SINGLETON_CURSOR)) {
        cursor->SetScreenRect(0, 0, info.SizeX, info.SizeY);
        cursor->SetCursorCode(CURSOR_CODE_NORMAL);
    }
    auto* fonts = FindSingleton<IFontManager>(SINGLETON_FONT_MANAGER);
    auto* gfx = FindSingleton<IGFX>(SINGLETON_GFX);
    if (fonts != nullptr && gfx != nullptr)
        gfx->SetFont(fonts->GetFont(DEFAULT_FONT));

    if (auto* sfx = FindSingleton<ISFX>(SINGLETON_SFX)) {
        sfx->SetSFXMasterVolume(1.0f);
        const std::string streamVolume = GlobalVarText("Sound.StreamMasterVolume");
        sfx->SetStreamMasterVolume(streamVolume.empty() ? 1.0f : ParseFloat(streamVolume.c_str()));
        sfx->EnableSFX(GetGlobalVarInt("Sound.EnableSFX", 1) != 0);
        sfx->EnableStreams(GetGlobalVarInt("Sound.EnableStream", 1) != 0);
    }
}

// Queues the MOD change and the run's first action on the main loop.
void QueueStartCommands(const SStartupInfo& info, IMainLoop* mainLoop) {
    auto* profile = FindSingleton<IUserProfile>(SINGLETON_USER_PROFILE);
    std::string mod = info.ModFolder;
    if (mod.empty() && profile != nullptr)
        mod = profile->GetMOD();
    if (!mod.empty())
        mainLoop->Command(CLASS_ID_IC_CHANGE_MOD, mod.c_str());

    const SStartAction action = ChooseStartAction(info);
    if (action.kind == EStartAction::CUSTOM_MISSION) {
        if (auto* tracker = FindSingleton<IScenarioTracker>(SINGLETON_SCENARIO_TRACKER)) {
            tracker->StartCampaign(CUSTOM_MISSION, CUSTOM_MISSION_CAMPAIGN_KIND);
            tracker->EnterChapter(CUSTOM_MISSION);
        }
    }
    mainLoop->Command(action.classId, action.parameter.c_str());
    if (action.kind == EStartAction::INTRO && profile != nullptr)
        profile->AddCutScene(INTRO_ONLY_CUT_SCENE);
}

// Steps the main loop until it ends; the window's close box becomes the
// program's exit command.
void RunFrames(const SStartupInfo& info, IMainLoop* mainLoop) {
    for (;;) {
        if (!info.MovieDir.empty())
            SetGlobalVar("MovieDir", info.MovieDir);
        PumpMessages();
        const bool active = IsAppActive();
        if (auto* input = FindSingleton<IInput>(SINGLETON_INPUT))
            input->SetActive(active);
        if (IsQuitRequested()) {
            ClearQuitRequest();
            mainLoop->Command(CLASS_ID_IC_EXIT_GAME, nullptr);
        }
        if (!mainLoop->Step(active))
            return;
        ++runSummary.framesRun;
        if (!active)
            Sleep(INACTIVE_FRAME_SLEEP_MS);
    }
}

// Makes the main loop, runs it and saves the configuration. The main loop
// is gone when this returns.
void RunMainLoop(const SStartupInfo& info, ISingleton* registry) {
    CRefPtr<IMainLoop> mainLoop = CreateMainLoop();
    registry->Register(SINGLETON_MAIN_LOOP, mainLoop);
    runSummary.mainLoopStarted = true;
    if (auto* cursor = FindSingleton<ICursor>(SINGLETON_CURSOR))
        cursor->Enable(true);
    QueueStartCommands(info, mainLoop);
    RunFrames(info, mainLoop);
    mainLoop->ClearInterfaces();
    registry->Remove(SINGLETON_MAIN_LOOP);
    mainLoop.Reset();
    LoadSaveConfig(false);
}

// A main loop left by an exception was not taken down: the crash-time
// commands still hold it, and would save a game whose modules are about to
// go, and the registry keeps it. Both let it go now, so that it closes its
// screens while their modules are loaded.
void ReleaseFailedMainLoop(ISingleton* registry) {
    CrashHandlerEndRun();
    registry->Remove(SINGLETON_MAIN_LOOP);
}

void ShutDown() {
    if (auto* history = FindSingleton<ICommandsHistory>(SINGLETON_COMMANDS_HISTORY))
        history->Save("");
    ShutdownGameSystems();
}

// Whatever way the run ends, the save/load system no longer hands the game
// database, which goes with the registry, to the savers it makes.
class CDatabaseRelease {
public:
    explicit CDatabaseRelease(ISaveLoadSystem* sls) : pSLS(sls) {}
    ~CDatabaseRelease() { pSLS->SetGDB(nullptr); }
    CDatabaseRelease(const CDatabaseRelease&) = delete;
    CDatabaseRelease& operator=(const CDatabaseRelease&) = delete;

private:
    ISaveLoadSystem* pSLS;
};

int CountServices(ISingleton* registry) {
    IRefCount** objects = nullptr;
    int count = 0;
    return registry->GetAll(&objects, &count);
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE /*previousInstance*/, LPSTR commandLine, int /*showFlag*/) {
    runSummary = SRunSummary();
    runSummary.modulesLoaded = GetNumModules();
    CTimeMeter meter;
    ShowSplashScreen(instance, true);

    StoreProgramFolder();
    DeleteStartupLogs();
    ConfigureConsoleChannels(FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER), GetLogFilePath());

    const SKavioBinding& kavio = GetKavioBinding();
    if (kavio.pSLS == nullptr || kavio.pSingleton == nullptr) {
        DebugTrace("Game: Kavio is not bound, nothing can start\n");
        return EXIT_CODE_FAILED;
    }
    ISaveLoadSystem* sls = kavio.pSLS;
    ISingleton* registry = kavio.pSingleton;

    meter.Mark();
    SStartupInfo info;
    ParseCommandLine(commandLine, info);
    if (auto* random = FindSingleton<IRandomGen>(registry, SINGLETON_RANDOM_GEN))
        random->Init();
    meter.Print("random & cmd line");

    if (!CreateMainWindow(instance, WINDOW_TITLE, WINDOW_CLASS, info.SizeX, info.SizeY))
        return EXIT_CODE_FAILED;

    meter.Mark();
    if (!MountMainStorage(sls, registry))
        return EXIT_CODE_FAILED;
    meter.Print("resource system");

    const CDatabaseRelease databaseRelease(sls);
    StartDataServices(sls, registry, info, meter);

    meter.Mark();
    ShowMainWindow(true);
    HWND window = GetMainWindow();
    if (!InitGameSystems(window, window, window, GAME_SYSTEMS_FLAG)) {
        MessageBoxA(nullptr, "Can't initialize game...", "ERROR", MB_ICONWARNING);
        return EXIT_CODE_FAILED;
    }
    runSummary.servicesCreated = CountServices(registry);
    meter.Print("game system init");

    auto* database = FindSingleton<IObjectsDB>(registry, SINGLETON_OBJECTS_DB);
    if (database == nullptr || !database->Load())
        return EXIT_CODE_FAILED;
    runSummary.objectDescriptions = database->GetNumDescs();

    meter.Mark();
    InspectMainStorage(sls);
    meter.Print("inspecting storage");

    ShowSplashScreen(instance, false);
    meter.Mark();
    if (!StartGraphics(info))
        return EXIT_CODE_FAILED;
    meter.Print("graphics init");

    meter.Mark();
    LoadPlayerSettings(info);
    meter.Print("serialize config");

    StartCursorAndSound(info);
    if (auto* console = FindSingleton<IConsoleBuffer>(registry, SINGLETON_CONSOLE_BUFFER))
        console->Write(CHANNEL_CONSOLE_COMMANDS, START_SCRIPT, START_SCRIPT_COLOR, false);
    meter.Mark();
    if (auto* options = FindSingleton<IOptionSystem>(registry, SINGLETON_OPTION_SYSTEM))
        options->ApplyAll();
    meter.Print("options init");

    try {
        RunMainLoop(info, registry);
    } catch (const std::exception& error) {
        runSummary.mainLoopFailed = true;
        DebugTrace("Game: the main loop ended by an exception: %s\n", error.what());
    } catch (...) {
        runSummary.mainLoopFailed = true;
        DebugTrace("Game: the main loop ended by an exception\n");
    }
    if (runSummary.mainLoopFailed)
        ReleaseFailedMainLoop(registry);
    ShutDown();
    // A run cut short by an error is no success, however orderly its end.
    return runSummary.mainLoopFailed ? EXIT_CODE_FAILED : 0;
}

const SRunSummary& GetRunSummary() { return runSummary; }
