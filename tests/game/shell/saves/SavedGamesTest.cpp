// Saving and loading through the save and load commands, on real folders,
// against a recording main loop and recording services.
#include "game/shell/saves/SavedGames.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/ModuleDescriptor.h"
#include "base/WideText.h"
#include "game/shell/commands/ICLoad.h"
#include "game/shell/commands/ICSave.h"
#include "game/shell/progress/ProgressScreen.h"
#include "game/shell/saves/SaveGameHeader.h"
#include "game/shell/text/TextManager.h"
#include "kavio/IConsoleBuffer.h"
#include "kavio/IGlobalVars.h"
#include "tests/game/shell/commands/RecordingServices.h"
#include "tests/game/shell/saves/SaveFileBytes.h"
#include "tests/game/shell/text/TextFixture.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/SaverTestSupport.h"

DLL_EXPORT SModuleDescriptor* GetModuleDescriptor();

namespace {

using Lines = std::vector<std::string>;

class CRecordingMovieProgress : public CTRefCount<IMovieProgressHook> {
public:
    void SetNumSteps(int, float) override {}
    void Step() override {}
    void ApplyFont() override {}
    void SetStep(int) override {}
    int GetStep() override { return 0; }
    void Stop() override { LogCall("Progress.Stop"); }
    void Init(const std::string&) override {}
    void Start(int stage) override { LogCall(FormatString("Progress.Start %d", stage)); }
};

IObjectFactory& RecordingProgressFactory() {
    static CBasicObjectFactory factory = [] {
        CBasicObjectFactory made;
        made.RegisterType<CRecordingMovieProgress>(CLASS_ID_PROGRESS_SCREEN);
        return made;
    }();
    return factory;
}

IGlobalVars* Vars() { return FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS); }

// The bytes of a seed in a known state.
CRefPtr<IRandomGenSeed> ZeroSeed() {
    CRefPtr<IRandomGenSeed> seed = static_cast<IRandomGenSeed*>(
        GetKavioBinding().pSLS->GetFactory()->CreateObject(CLASS_ID_RANDOM_GEN_SEED));
    seed->InitZero();
    return seed;
}

Bytes SeedBytes(IRandomGenSeed* seed) {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    seed->SaveToStream(stream);
    return StreamBytes(stream);
}

// Game state as a header-less file holds it: the recording main loop's chunk.
Bytes GameState(std::string state) {
    return Save([&](IStructureSaver* saver) {
        CRecordingMainLoop::WriteEmptyLists(saver);
        SerializeChunk(saver, CRecordingMainLoop::CHUNK_STATE, state);
    });
}

Bytes Head(int32_t version, uint8_t random) {
    return Concat(
        {{'Q', '4', 'S', 0}, Int32(version), Int32(0), Text("c"), Text("m"), {random}, Int32(0), Int32(0)});
}

std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

struct SavedGamesTest : ::testing::Test {
    void SetUp() override {
        CallLog().clear();
        GetKavioBinding().pSLS->AddFactory(GetModuleDescriptor()->Factory);
        GetKavioBinding().pSLS->AddFactory(&RecordingProgressFactory());
        texts->Init();
        storage.Write("textes\\strings.txt",
                      Utf16File(L"game_saved#Game saved\r\ngame_loaded#Game loaded\r\n"));
        texts->LoadTextTable("textes\\strings.txt");
        mainLoop->sGameFolder = game.Windows() + "\\";
        services = std::make_unique<CRegisteredServices>(
            std::vector<std::pair<int, IRefCount*>>{{SINGLETON_USER_PROFILE, profile.Get()},
                                                    {SINGLETON_SCENARIO_TRACKER, tracker.Get()},
                                                    {SINGLETON_COMMANDS_HISTORY, history.Get()},
                                                    {SINGLETON_TEXT_MANAGER, texts.Get()}});
        Console();
    }
    void TearDown() override {
        services.reset();
        ClearVars();
    }
    static void ClearVars() {
        for (const char* name : {"Chapter.Current.Name", "Mission.Current.Name", "AreWeInMission",
                                 "Mission.m1.Random", "Mission.UNKNOWN Mission.Random", "MultiplayerGame",
                                 "Options.MissionSave.Disabled", "SaveHistoryFileName"})
            Vars()->RemoveVar(name);
    }
    // The console lines of channel 4 since the last call, with their colours.
    static Lines Console() {
        auto* console = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER);
        Lines lines;
        uint32_t color = 0;
        while (const char* line = console->Read(4, &color))
            lines.push_back(FormatString("%08X %s", color, line));
        return lines;
    }
    Lines RunSave(const char* param) {
        CallLog().clear();
        CRefPtr<CICSave> command = new CICSave;
        command->Configure(param);
        command->Exec(mainLoop);
        return CallLog();
    }
    Lines RunLoad(const char* param) {
        CallLog().clear();
        CRefPtr<CICLoad> command = new CICLoad;
        command->Configure(param);
        command->Exec(mainLoop);
        return CallLog();
    }
    std::string Saved(const std::string& relative) { return game.Read(relative); }
    bool Exists(const std::string& relative) { return std::filesystem::exists(game.Path() / relative); }

    CTempFolder game;
    CMainStorage storage{EStorageKind::MEMORY};
    CRefPtr<CRecordingMainLoop> mainLoop = new CRecordingMainLoop;
    CRefPtr<CRecordingProfile> profile = new CRecordingProfile;
    CRefPtr<CRecordingTracker> tracker = new CRecordingTracker;
    CRefPtr<CRecordingHistory> history = new CRecordingHistory;
    CRefPtr<CTextManager> texts = new CTextManager;
    std::unique_ptr<CRegisteredServices> services;
};

const char GREEN[] = "FF00FF00";
const char RED[] = "FFFF0000";

std::string Line(const char* color, const std::string& text) { return std::string(color) + " " + text; }

TEST_F(SavedGamesTest, AGameSavedAndLoadedComesBackWhole) {
    Vars()->SetVar("Chapter.Current.Name", "chapter1");
    Vars()->SetVar("Mission.Current.Name", "m1");
    mainLoop->sState = "the state saved";
    EXPECT_EQ(RunSave("slot.sav"), (Lines{"ClearResources 0", "SerializeGame write none"}));
    EXPECT_EQ(Console(), Lines{Line(GREEN, "Game saved slot.sav")});
    const std::string file = Saved("saves/slot.sav");
    const std::string head = AsText(Concat({{'Q', '4', 'S', 0}, Int32(4)}));
    ASSERT_EQ(file.substr(0, head.size()), head);
    EXPECT_NE(file.find(AsText(Text("chapter1"))), std::string::npos);
    EXPECT_FALSE(Exists("saves/slot.sav.tmp"));
    EXPECT_FALSE(Exists("saves/slot.sav.old"));

    mainLoop->sState = "changed since";
    mainLoop->PushScreens(3);
    EXPECT_EQ(RunLoad("slot.sav"), (Lines{"Progress.Start 2", "PopInterface", "PopInterface", "PopInterface",
                                          "SerializeGame read hook", "Progress.Stop", "IncLoadCounter 42",
                                          "EnableMessageProcessing 1", "Command 0x10010017 1048595"}));
    EXPECT_EQ(mainLoop->sState, "the state saved");
    EXPECT_EQ(Console(), Lines{Line(GREEN, "Game loaded slot.sav")});
}

TEST_F(SavedGamesTest, ARandomMissionKeepsItsRecordAndSeed) {
    Vars()->SetVar("AreWeInMission", "1");
    Vars()->SetVar("Mission.Current.Name", "m1");
    Vars()->SetVar("Mission.m1.Random", "1");
    tracker->oInfo = {77, "chapters\\c1\\units.xml", 3, "graph", 90};
    tracker->pSeed = ZeroSeed();
    tracker->pSeed->InitRandom();
    mainLoop->sState = "random state";
    EXPECT_EQ(RunSave("r.sav"),
              (Lines{"ClearResources 0", "GetRandomMissionInfo m1", "SerializeGame write none"}));
    mainLoop->sState = "";
    mainLoop->PushScreens(1);
    EXPECT_EQ(RunLoad("r.sav"), (Lines{"RestoreRandomMissionMap m1", "Progress.Start 2", "PopInterface",
                                       "SerializeGame read hook", "Progress.Stop", "IncLoadCounter 42",
                                       "EnableMessageProcessing 1", "Command 0x10010017 1048595"}));
    EXPECT_EQ(mainLoop->sState, "random state");
    EXPECT_EQ(tracker->oRestored.seedFileTime, 77u);
    EXPECT_EQ(tracker->oRestored.unitTable, "chapters\\c1\\units.xml");
    EXPECT_EQ(tracker->oRestored.level, 3);
    EXPECT_EQ(tracker->oRestored.graphName, "graph");
    EXPECT_EQ(tracker->oRestored.angle, 90);
    ASSERT_NE(tracker->pRestoredSeed.Get(), nullptr);
    EXPECT_NE(tracker->pRestoredSeed.Get(), tracker->pSeed.Get());
    EXPECT_EQ(SeedBytes(tracker->pRestoredSeed), SeedBytes(tracker->pSeed));
}

TEST_F(SavedGamesTest, TheRandomFlagNeedsAMissionAndItsVariable) {
    const struct {
        const char* inMission;
        const char* mission;
        const char* randomVar;
        bool random;
    } cases[] = {
        {"1", "m1", "Mission.m1.Random", true},
        {nullptr, "m1", "Mission.m1.Random", false},
        // Even "0" means a mission is on: only the variable's presence counts.
        {"0", "m1", "Mission.m1.Random", true},
        {"1", nullptr, "Mission.UNKNOWN Mission.Random", true},
        {"1", "m1", nullptr, false},
    };
    tracker->pSeed = ZeroSeed();
    for (const auto& c : cases) {
        ClearVars();
        if (c.inMission)
            Vars()->SetVar("AreWeInMission", c.inMission);
        if (c.mission)
            Vars()->SetVar("Mission.Current.Name", c.mission);
        if (c.randomVar)
            Vars()->SetVar(c.randomVar, "1");
        RunSave("f.sav;1");
        CRefPtr<IDataStream> file = MemoryStream(Saved("saves/f.sav"));
        file->Seek(4, SEEK_ORIGIN_BASE);
        SSaveGameHeader header;
        ASSERT_TRUE(ReadSaveGameHeader(file, &header));
        EXPECT_EQ(header.random, c.random) << (c.randomVar ? c.randomVar : "no variable");
        EXPECT_EQ(header.mission, c.mission ? c.mission : "UNKNOWN Mission");
        EXPECT_EQ(header.chapter, "UNKNOWN Chapter");
    }
}

TEST_F(SavedGamesTest, SavesRefusedInSilence) {
    const struct {
        std::vector<const char*> vars;
        const char* param;
        bool saved;
    } cases[] = {
        {{"MultiplayerGame"}, "s.sav;1", false},
        {{"AreWeInMission", "Options.MissionSave.Disabled"}, "s.sav", false},
        {{"AreWeInMission", "Options.MissionSave.Disabled"}, "s.sav;1", true},
        {{"AreWeInMission", "Options.MissionSave.Disabled"}, "s.sav;1;", false},
        {{"Options.MissionSave.Disabled"}, "s.sav", true},
        {{"AreWeInMission"}, "s.sav", true},
    };
    for (const auto& c : cases) {
        ClearVars();
        std::filesystem::remove_all(game.Path() / "saves");
        for (const char* name : c.vars)
            Vars()->SetVar(name, "1");
        const Lines calls = RunSave(c.param);
        EXPECT_EQ(Exists("saves/s.sav"), c.saved) << c.param;
        EXPECT_EQ(Console().size(), c.saved ? 1u : 0u) << c.param;
        EXPECT_EQ(calls.empty(), !c.saved) << c.param;
    }
}

TEST_F(SavedGamesTest, ASaveRestoredFromAGameIsNeverForced) {
    Vars()->SetVar("AreWeInMission", "1");
    Vars()->SetVar("Options.MissionSave.Disabled", "1");
    CRefPtr<IInterfaceCommand> held = new CICSave;
    held->Configure("a;1;x");
    // What a saved queue would hold had a player typed "a;1" as the name.
    CRefPtr<CICSave> typed = new CICSave;
    const Bytes bytes = Save([&](IStructureSaver* saver) {
        std::string name = "a;1";
        SerializeChunk(saver, CICSave::CHUNK_FILE_NAME, name);
    });
    typed->Serialize(Open(bytes));
    EXPECT_EQ(typed->GetFileName(), "a;1");
    typed->Exec(mainLoop);
    held->Exec(mainLoop);
    EXPECT_FALSE(Exists("saves"));
}

TEST_F(SavedGamesTest, TheHistoryIsSavedFirstWheneverItsVariableIsSet) {
    Vars()->SetVar("SaveHistoryFileName", "h.txt");
    Vars()->SetVar("MultiplayerGame", "1");
    EXPECT_EQ(RunSave("s.sav"), Lines{"History.Save ''"});
    Vars()->RemoveVar("MultiplayerGame");
    EXPECT_EQ(RunSave("s.sav").front(), "History.Save ''");
}

TEST_F(SavedGamesTest, TheSavesFolderOfTheActiveMod) {
    // The MOD's folder exists with other case on disk; it is found, not doubled.
    std::filesystem::create_directories(game.Path() / "mods" / "MyMod");
    const struct {
        const char* mod;
        const char* file;
    } cases[] = {
        {"", "saves/quick.sav"},
        {"mymod\\", "mods/MyMod/saves/quick.sav"},
        {"other", "mods/other/saves/quick.sav"},
        {"..\\", "saves/quick.sav"},
        {"..\\..\\x\\", "saves/quick.sav"},
        {"c:\\x\\", "saves/quick.sav"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(game.Path() / "saves");
        profile->sMOD = c.mod;
        mainLoop->sState = c.mod;
        RunSave("quick.sav");
        EXPECT_TRUE(Exists(c.file)) << c.mod;
        mainLoop->sState = "?";
        RunLoad("quick.sav");
        EXPECT_EQ(mainLoop->sState, c.mod);
    }
    EXPECT_FALSE(Exists("mods/mymod"));
    EXPECT_EQ(GetSavesFolder("g\\", "mymod\\"), "g\\mods\\mymod\\saves\\");
    EXPECT_EQ(GetSavesFolder("g\\", ""), "g\\saves\\");
}

TEST_F(SavedGamesTest, ANameThatIsNoBareFileNameIsRefused) {
    for (const char* name :
         {"..\\evil.sav", "../evil.sav", "sub\\x.sav", "\\abs.sav", "c:x.sav", "", "..", "."}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(RunSave(name), Lines{});
        EXPECT_EQ(Console(),
                  Lines{Line(RED, FormatString("Can't save file \"%s\" - the old file is kept", name))});
        EXPECT_EQ(RunLoad(name), Lines{});
        EXPECT_EQ(Console(),
                  Lines{Line(RED, FormatString("Can't find file \"%s\" to load - skipping...", name))});
    }
    EXPECT_FALSE(Exists("evil.sav"));
    EXPECT_FALSE(Exists("saves/sub"));
}

// Restores the file-size limit at the end of a test that lowered it.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &oSaved);
        pfnPrevious = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = oSaved;
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~CFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &oSaved);
        std::signal(SIGXFSZ, pfnPrevious);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

private:
    rlimit oSaved{};
    void (*pfnPrevious)(int) = nullptr;
};

TEST_F(SavedGamesTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
    const std::string failed = Line(RED, "Can't save file \"slot.sav\" - the old file is kept");
    game.Write("saves/slot.sav", "OLD");
    // The disk refuses part of the bytes.
    {
        mainLoop->sState = std::string(8192, 's');
        CFileSizeLimit limit(1024);
        RunSave("slot.sav");
    }
    EXPECT_EQ(Console(), Lines{failed});
    EXPECT_EQ(Saved("saves/slot.sav"), "OLD");
    EXPECT_FALSE(Exists("saves/slot.sav.tmp"));

    // The temporary file cannot be made.
    std::filesystem::create_directories(game.Path() / "saves" / "slot.sav.tmp");
    RunSave("slot.sav");
    EXPECT_EQ(Console(), Lines{failed});
    EXPECT_EQ(Saved("saves/slot.sav"), "OLD");
    std::filesystem::remove(game.Path() / "saves" / "slot.sav.tmp");

    // A random mission whose seed is missing could not be loaded again.
    Vars()->SetVar("AreWeInMission", "1");
    Vars()->SetVar("Mission.Current.Name", "m1");
    Vars()->SetVar("Mission.m1.Random", "1");
    RunSave("slot.sav");
    EXPECT_EQ(Console(), Lines{failed});
    EXPECT_EQ(Saved("saves/slot.sav"), "OLD");

    // Once the save can be made, it replaces the old file.
    tracker->pSeed = ZeroSeed();
    mainLoop->sState = "new";
    RunSave("slot.sav");
    EXPECT_EQ(Console(), Lines{Line(GREEN, "Game saved slot.sav")});
    EXPECT_NE(Saved("saves/slot.sav"), "OLD");
    EXPECT_FALSE(Exists("saves/slot.sav.tmp"));
    EXPECT_FALSE(Exists("saves/slot.sav.old"));
}

TEST_F(SavedGamesTest, LoadingHeadsOfEveryKind) {
    const Bytes state = GameState("loaded");
    const Bytes seed = SeedBytes(ZeroSeed());
    const Bytes record = Concat({Int32(5), Text("u"), Int32(0x8002), Text("g"), Int32(180)});
    const Bytes head = Head(4, 0);
    const Bytes oldRecord = Concat({Int32(5), Text("u"), Int32(2)});
    const Lines loaded = {"Progress.Start 2",  "SerializeGame read hook",   "Progress.Stop",
                          "IncLoadCounter 42", "EnableMessageProcessing 1", "Command 0x10010017 1048595"};
    Lines popAndLoaded = loaded;
    popAndLoaded.insert(popAndLoaded.begin() + 1, "PopInterface");
    Lines popRestoreAndLoaded = popAndLoaded;
    popRestoreAndLoaded.insert(popRestoreAndLoaded.begin(), "RestoreRandomMissionMap m");
    // A file that holds no game is seen before the screens go.
    const Lines refused = {"Progress.Start 2", "Progress.Stop"};
    const Bytes junk = {'j', 'u', 'n', 'k', 0, 7, 1, 2, 3, 4, 5};
    const std::string damaged = Line(RED, "Damaged save file \"f.sav\" - skipping...");
    const std::string done = Line(GREEN, "Game loaded f.sav");
    const struct {
        const char* what;
        Bytes file;
        Lines calls;
        Lines console;
        const char* state;
        const char* graph;
    } cases[] = {
        {"current", Concat({Head(4, 0), state}), popAndLoaded, {done}, "loaded", ""},
        {"no header", state, loaded, {done}, "loaded", ""},
        {"shorter than a magic", {'Q', '4'}, refused, {damaged}, "kept", ""},
        {"empty", {}, refused, {damaged}, "kept", ""},
        {"junk", junk, refused, {damaged}, "kept", ""},
        {"a header then junk", Concat({Head(4, 0), junk}), refused, {damaged}, "kept", ""},
        {"other version",
         Concat({Head(3, 0), state}),
         {},
         {Line(RED, "Invalid save file \"f.sav\" of version 3 (current version = 4)")},
         "kept",
         ""},
        {"cut header", Bytes(head.begin(), head.end() - 3), {}, {damaged}, "kept", ""},
        {"random", Concat({Head(4, 1), record, seed, state}), popRestoreAndLoaded, {done}, "loaded", "g"},
        {"random without graph",
         Concat({Head(4, 1), oldRecord, seed, state}),
         popRestoreAndLoaded,
         {done},
         "loaded",
         ""},
        {"random cut in the seed",
         Concat({Head(4, 1), record, Bytes(seed.begin(), seed.begin() + 100)}),
         {},
         {damaged},
         "kept",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game.Write("saves/f.sav", AsText(c.file));
        mainLoop->sState = "kept";
        mainLoop->vScreens.clear();
        mainLoop->PushScreens(1);
        tracker->oRestored = {};
        EXPECT_EQ(RunLoad("f.sav"), c.calls);
        EXPECT_EQ(Console(), c.console);
        EXPECT_EQ(mainLoop->sState, c.state);
        EXPECT_EQ(tracker->oRestored.graphName, c.graph);
    }
}

TEST_F(SavedGamesTest, LoadsRefusedOrMissing) {
    mainLoop->PushScreens(1);
    EXPECT_EQ(RunLoad("none.sav"), Lines{});
    EXPECT_EQ(Console(), Lines{Line(RED, "Can't find file \"none.sav\" to load - skipping...")});
    game.Write("saves/f.sav", AsText(GameState("x")));
    Vars()->SetVar("MultiplayerGame", "1");
    EXPECT_EQ(RunLoad("f.sav"), Lines{});
    EXPECT_EQ(Console(), Lines{});
}

TEST_F(SavedGamesTest, WithoutItsTextADoneMessageIsLeftOut) {
    services.reset();
    services = std::make_unique<CRegisteredServices>(
        std::vector<std::pair<int, IRefCount*>>{{SINGLETON_USER_PROFILE, profile.Get()}});
    RunSave("s.sav");
    RunLoad("s.sav");
    EXPECT_TRUE(Exists("saves/s.sav"));
    EXPECT_EQ(Console(), Lines{});
}

}  // namespace
