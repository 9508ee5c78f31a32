#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/StringFormat.h"
#include "game/database/IObjectsDB.h"
#include "game/database/gamestats/ChapterStats.h"
#include "game/database/gamestats/MissionStats.h"
#include "game/scenario/IScenarioTracker.h"
#include "game/shell/commands/ICSave.h"
#include "game/shell/commands/ICSendCommand.h"
#include "game/shell/mainloop/MainLoop.h"
#include "game/shell/mainloop/SavedGameState.h"
#include "kavio/IProgressHook.h"
#include "kavio/IStructureSaver.h"
#include "tests/game/database/DataFolder.h"
#include "tests/game/shell/mainloop/MainLoopTestSupport.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/SaverTestSupport.h"

namespace NMainLoopTest {

namespace {

constexpr int CLASS_ID_SAVED_SCREEN = 0x7E570101;
constexpr int CLASS_ID_SAVED_COMMAND = 0x7E570102;
constexpr ChunkID CHUNK_TEST_VALUE = 1;

CCallLog* savedObjectsLog = nullptr;

// A screen that saves its name.
class CSavedScreen : public CRecordingScreen {
public:
    CSavedScreen() : CRecordingScreen(*savedObjectsLog, "") {}
    explicit CSavedScreen(const std::string& name) : CRecordingScreen(*savedObjectsLog, name) {}
    int Serialize(IStructureSaver* saver) override {
        SaveName(saver);
        return 0;
    }
    void SaveName(IStructureSaver* saver) {
        std::string name = Name();
        int32_t length = static_cast<int32_t>(name.size());
        saver->DataChunk(CHUNK_TEST_VALUE, &length, sizeof length);
        name.resize(static_cast<size_t>(length));
        saver->DataChunk(2, name.data(), length);
        SetName(name);
    }
};

// A command that saves its time.
class CSavedCommand : public CRecordingCommand {
public:
    CSavedCommand() : CRecordingCommand(savedObjectsLog, "", 0) {}
    int Serialize(IStructureSaver* saver) override {
        saver->DataChunk(CHUNK_TEST_VALUE, &nTime, sizeof nTime);
        return 0;
    }
};

// A command that only another build's factory knows.
class CCommandOfAnotherBuild : public CSavedCommand {};

class CSavedClasses : public CBasicObjectFactory {
public:
    CSavedClasses() {
        RegisterType<CSavedScreen>(CLASS_ID_SAVED_SCREEN);
        RegisterType<CSavedCommand>(CLASS_ID_SAVED_COMMAND);
    }
};

// A scene whose state is one number, saved in place.
class CSavedScene : public CRecordingScene {
public:
    using CRecordingScene::CRecordingScene;
    int Serialize(IStructureSaver* saver) override {
        saver->DataChunk(CHUNK_TEST_VALUE, &nValue, sizeof nValue);
        return 0;
    }
    int32_t nValue = 0;
};

class MainLoopSaveTest : public ::testing::Test {
protected:
    MainLoopSaveTest() : pScene(new CSavedScene(oServices.vLog)), oSceneSlot(SINGLETON_SCENE, pScene) {
        // The factory makes a sample of each class when it registers it.
        savedObjectsLog = &oServices.vLog;
        static CSavedClasses classes;
        GetKavioBinding().pSLS->AddFactory(&classes);
    }
    ~MainLoopSaveTest() override { savedObjectsLog = nullptr; }

    static IObjectFactory* Factory() { return GetKavioBinding().pSLS->GetFactory(); }

    Bytes SaveGame(CMainLoop* loop) {
        return Save([&](IStructureSaver* saver) { loop->SerializeGame(saver, nullptr); }, Factory());
    }
    void LoadGame(CMainLoop* loop, const Bytes& bytes) {
        CRefPtr<IStructureSaver> saver = Open(bytes, Factory());
        loop->SerializeGame(saver, nullptr);
    }
    void ExpectOnlyTheGoodCommandAndScreen(const Bytes& bytes);
    // The names of the stack, bottom first, as the screens tell them.
    std::vector<std::string> StackNames(CMainLoop* loop) {
        std::vector<std::string> names;
        while (auto* top = static_cast<CRecordingScreen*>(loop->GetTopInterface())) {
            names.insert(names.begin(), top->Name());
            loop->PopInterface();
        }
        return names;
    }

    CMainLoopServices oServices;
    CRefPtr<CSavedScene> pScene;
    CRegistrySlot oSceneSlot;
};

}  // namespace

TEST_F(MainLoopSaveTest, AGameSavedAndLoadedComesBackWholeAndPaused) {
    CGlobalVarSlot autosave("autosave", "7");
    CGlobalVarSlot saved("Test.Saved", "before");
    CRefPtr<CClockedMainLoop> original = new CClockedMainLoop;
    original->PushInterface(new CSavedScreen("bottom"));
    original->PushInterface(new CSavedScreen("top"));
    CRefPtr<CSavedCommand> later = new CSavedCommand;
    later->SetTime(5000);
    original->AddCommand(later);
    original->EnableMessageProcessing(false);
    pScene->nValue = 42;
    const Bytes bytes = SaveGame(original);

    // The running objects change after the save; the load brings them back.
    pScene->nValue = 0;
    CGlobalVarSlot::Vars()->SetVar("Test.Saved", "after");
    CGlobalVarSlot::Vars()->RemoveVar("autosave");
    CRefPtr<CClockedMainLoop> loaded = new CClockedMainLoop;
    loaded->PushInterface(new CSavedScreen("replaced"));
    oServices.vLog.clear();
    LoadGame(loaded, bytes);

    EXPECT_EQ(pScene->nValue, 42);
    EXPECT_STREQ(CGlobalVarSlot::Vars()->GetVar("Test.Saved"), "before");
    EXPECT_TRUE(loaded->IsUserPaused());
    EXPECT_TRUE(oServices.pTimer->IsPausedBy(0));
    CCallLog afterLoads;
    for (const std::string& line : oServices.vLog) {
        if (line.find("AfterLoad") != std::string::npos)
            afterLoads.push_back(line);
    }
    EXPECT_EQ(afterLoads, (CCallLog{"bottom.AfterLoad", "top.AfterLoad"}));
    // The loop's own numbers and flags came back: a second save carries
    // them although the loaded loop began without them.
    CRefPtr<IStructureSaver> again = Open(SaveGame(loaded), Factory());
    int32_t autosavePeriod = 0;
    uint8_t messagesDisabled = 0;
    EXPECT_TRUE(again->DataChunk(16, &autosavePeriod, sizeof autosavePeriod));
    EXPECT_TRUE(again->DataChunk(19, &messagesDisabled, sizeof messagesDisabled));
    EXPECT_EQ(autosavePeriod, 7000);
    EXPECT_EQ(messagesDisabled, 1);

    // The restored queue still holds the command, due at its saved time.
    loaded->nNow = 5000;
    oServices.vLog.clear();
    ASSERT_TRUE(loaded->Step(true));
    EXPECT_EQ(std::count(oServices.vLog.begin(), oServices.vLog.end(), "exec "), 1);
    EXPECT_EQ(StackNames(loaded), (std::vector<std::string>{"bottom", "top"}));
}

TEST_F(MainLoopSaveTest, EmptyListsAreSavedAsEmptyAndLoadingThemEmptiesTheLoop) {
    CRefPtr<CClockedMainLoop> empty = new CClockedMainLoop;
    const Bytes bytes = SaveGame(empty);
    CRefPtr<IStructureSaver> reader = Open(bytes, Factory());
    for (const ChunkID list : {1, 2}) {
        SCOPED_TRACE(static_cast<int>(list));
        reader->SetChunkCounter(0);
        ASSERT_TRUE(reader->StartChunk(list));
        EXPECT_EQ(reader->CountChunks(1), 0);
        reader->FinishChunk();
    }

    CRefPtr<CClockedMainLoop> busy = new CClockedMainLoop;
    busy->PushInterface(new CSavedScreen("screen"));
    busy->AddCommand(new CSavedCommand);
    LoadGame(busy, bytes);
    EXPECT_EQ(busy->GetTopInterface(), nullptr);
    // No command is left either: the frame ends for want of a screen only.
    oServices.vLog.clear();
    EXPECT_FALSE(busy->Step(true));
    EXPECT_TRUE(oServices.vLog.empty());
}

TEST_F(MainLoopSaveTest, ChunksMissingFromAnOlderFileLeaveTheirStateAsItWas) {
    CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
    loop->PushInterface(new CSavedScreen("kept"));
    pScene->nValue = 7;
    LoadGame(loop, Save([](IStructureSaver*) {}));

    EXPECT_EQ(pScene->nValue, 7);
    EXPECT_TRUE(loop->IsUserPaused());
    EXPECT_EQ(StackNames(loop), (std::vector<std::string>{"kept"}));
}

namespace {

// A list chunk of the main loop's form: one element chunk per object.
void WriteList(IStructureSaver* saver, ChunkID id, const std::vector<IRefCount*>& elements) {
    saver->StartChunk(id);
    for (IRefCount* element : elements) {
        saver->StartChunk(1);
        saver->StoreObject(element);
        saver->FinishChunk();
    }
    saver->FinishChunk();
}

}  // namespace

// Each file holds one good command and one good screen among entries that
// must be left out: the loop runs the command once and keeps the screen.
void MainLoopSaveTest::ExpectOnlyTheGoodCommandAndScreen(const Bytes& bytes) {
    CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
    LoadGame(loop, bytes);
    oServices.vLog.clear();
    ASSERT_TRUE(loop->Step(true));
    EXPECT_EQ(std::count(oServices.vLog.begin(), oServices.vLog.end(), "exec "), 1);
    EXPECT_EQ(StackNames(loop), (std::vector<std::string>{"screen"}));
}

// Each entry holds a reference to its object, so a list naming one object
// more often than its count word can hold (short of what the program keeps
// free) comes back without the last entries, and says so.
TEST_F(MainLoopSaveTest, AListNamingOneObjectPastWhatItCanCountIsCut) {
    // The reading saver holds each object it made twice until it goes.
    constexpr int READABLE = static_cast<int>(REF_FIELD_MAX - REF_KEPT_FREE) - 2;
    for (const int entries : {READABLE, READABLE + 1, static_cast<int>(REF_FIELD_MAX) + 1}) {
        SCOPED_TRACE(entries);
        CRefPtr<CSavedScreen> screen = new CSavedScreen("screen");
        CRefPtr<CSavedCommand> command = new CSavedCommand;
        const auto naming = [entries](IRefCount* object) {
            return std::vector<IRefCount*>(static_cast<size_t>(entries), object);
        };
        const Bytes bytes = Save(
            [&](IStructureSaver* saver) {
                WriteList(saver, CHUNK_COMMAND_QUEUE, naming(command));
                WriteList(saver, CHUNK_INTERFACE_STACK, naming(screen));
            },
            Factory());
        const CDebugOutputCapture output;
        CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
        LoadGame(loop, bytes);
        const int kept = std::min(entries, READABLE);
        auto* top = dynamic_cast<CSavedScreen*>(loop->GetTopInterface());
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(ReferencesOfKind(top->GetRefCountWord(), REF_ORDINARY), static_cast<uint32_t>(kept));
        // A frame walks the stack without holding the screen once per entry.
        EXPECT_TRUE(loop->Step(true));
        EXPECT_EQ(StackNames(loop).size(), static_cast<size_t>(kept));
        for (const ChunkID list : {CHUNK_COMMAND_QUEUE, CHUNK_INTERFACE_STACK}) {
            const std::string said = FormatString(
                "Saved game: list %d names an object more often than it can be held - %d entries are left "
                "out\n",
                list, entries - kept);
            EXPECT_EQ(output.Text().find(said) != std::string::npos, entries > kept) << output.Text();
        }
    }
}

TEST_F(MainLoopSaveTest, AnObjectOfTheWrongKindInAListIsDropped) {
    // A file that names a screen class where the queue holds commands, and a
    // command class where the stack holds screens.
    CRefPtr<CSavedScreen> screen = new CSavedScreen("screen");
    CRefPtr<CSavedCommand> command = new CSavedCommand;
    ExpectOnlyTheGoodCommandAndScreen(Save(
        [&](IStructureSaver* saver) {
            WriteList(saver, 1, {screen, command});
            WriteList(saver, 2, {command, screen});
        },
        Factory()));
}

// The queue of a file may hold an empty entry or a command of a class this
// build cannot make: neither may end the run at the next step.
TEST_F(MainLoopSaveTest, AnEmptyOrUnmakableCommandIsLeftOutOfTheQueue) {
    constexpr int CLASS_ID_UNKNOWN_HERE = 0x7E570199;
    CRefPtr<CSavedCommand> unknown = new CCommandOfAnotherBuild;
    CRefPtr<CSavedCommand> command = new CSavedCommand;
    CRefPtr<CSavedScreen> screen = new CSavedScreen("screen");
    // Written with a factory that knows the unknown class and the known ones.
    CBasicObjectFactory writer;
    writer.RegisterType<CCommandOfAnotherBuild>(CLASS_ID_UNKNOWN_HERE);
    writer.RegisterType<CSavedCommand>(CLASS_ID_SAVED_COMMAND);
    writer.RegisterType<CSavedScreen>(CLASS_ID_SAVED_SCREEN);
    ExpectOnlyTheGoodCommandAndScreen(Save(
        [&](IStructureSaver* saver) {
            WriteList(saver, 1, {nullptr, unknown, command});
            WriteList(saver, 2, {screen});
        },
        &writer));
}

// A saved game may come from another player: its queue must not save over
// the player's own games, quick save, take screenshots or run the crash-time
// saves. Every other command is taken.
TEST_F(MainLoopSaveTest, CommandsThatWriteFilesAreNotTakenFromALoadedQueue) {
    static CBasicObjectFactory commands = [] {
        CBasicObjectFactory made;
        made.RegisterType<CICSave>(CLASS_ID_IC_SAVE);
        made.RegisterType<CICSendCommand>(CLASS_ID_IC_SEND_COMMAND);
        return made;
    }();
    GetKavioBinding().pSLS->AddFactory(&commands);
    CRefPtr<CClockedMainLoop> original = new CClockedMainLoop;
    original->PushInterface(new CSavedScreen("screen"));
    CRefPtr<CICSave> save = new CICSave;
    save->Configure("mine.sav");
    original->AddCommand(save);
    for (const char* code : {"1048577", "1048580", "1048583", "1048595"}) {
        CRefPtr<CICSendCommand> send = new CICSendCommand;
        send->Configure(code);
        original->AddCommand(send);
    }
    original->AddCommand(new CSavedCommand);
    const Bytes bytes = SaveGame(original);

    CRefPtr<CClockedMainLoop> loaded = new CClockedMainLoop;
    LoadGame(loaded, bytes);
    CRefPtr<IStructureSaver> reader = Open(SaveGame(loaded), Factory());
    ASSERT_TRUE(reader->StartChunk(1));
    EXPECT_EQ(reader->CountChunks(1), 2);
    reader->FinishChunk();
    oServices.vLog.clear();
    ASSERT_TRUE(loaded->Step(true));
    EXPECT_EQ(std::count(oServices.vLog.begin(), oServices.vLog.end(), "exec "), 1);
    EXPECT_EQ(std::count_if(oServices.vLog.begin(), oServices.vLog.end(),
                            [](const std::string& line) { return line.starts_with("input.PostMessage"); }),
              1);
    EXPECT_NE(std::find(oServices.vLog.begin(), oServices.vLog.end(), "input.PostMessage 1048595 -1"),
              oServices.vLog.end());
}

// The tracker held aside comes back as the tracker: a file that holds an
// object of another class there leaves the held tracker as it was, and the
// loader is told the file is no game before it reads anything.
TEST_F(MainLoopSaveTest, AHeldTrackerOfAnotherClassIsNeverTaken) {
    CRefPtr<CSavedCommand> notATracker = new CSavedCommand;
    CRefPtr<CClockedMainLoop> writer = new CClockedMainLoop;
    const Bytes game = SaveGame(writer);
    const Bytes hostile = Save(
        [&](IStructureSaver* saver) {
            WriteList(saver, 1, {});
            WriteList(saver, 2, {});
            saver->StartChunk(22);
            saver->StoreObject(notATracker);
            saver->FinishChunk();
        },
        Factory());

    const struct {
        const char* what;
        Bytes bytes;
        bool holdsGame;
    } CASES[] = {
        {"a saved game", game, true},
        {"another class held as the tracker", hostile, false},
        {"empty", {}, false},
        {"junk", {'j', 'u', 'n', 'k', 9, 9, 9}, false},
        {"no lists", Save([](IStructureSaver* saver) {
             int32_t value = 7;
             saver->DataChunk(7, &value, sizeof value);
         }),
         false},
    };
    for (const auto& test : CASES)
        EXPECT_EQ(HoldsGameState(Open(test.bytes, Factory())), test.holdsGame) << test.what;

    CRegistrySlot trackerSlot(SINGLETON_SCENARIO_TRACKER, nullptr);
    CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
    LoadGame(loop, hostile);
    loop->RestoreScenarioTracker();
    EXPECT_EQ(FindSingleton<IRefCount>(SINGLETON_SCENARIO_TRACKER), nullptr);
}

namespace {

std::string MissionRecord(const std::string& templateMap) {
    return RecordXML("RPG", "", "<TemplateMap>" + templateMap + "</TemplateMap>");
}

std::string ChapterRecord(const std::vector<std::string>& missions) {
    std::string items;
    for (const std::string& mission : missions)
        items += "<item Difficulty=\"2\"><Mission>" + mission + "</Mission></item>";
    return RecordXML("RPG", "", "<Missions>" + items + "</Missions>");
}

// A data folder with a database of two random missions, one fixed mission
// and a chapter that lists them with a mission whose file is missing.
class ChapterSaveTest : public MainLoopSaveTest {
protected:
    ChapterSaveTest() {
        oData.Write("objects.xml", ObjectsXML({}));
        oData.Write("random1.xml", MissionRecord("templates\\a"));
        oData.Write("random2.xml", MissionRecord("templates\\b"));
        oData.Write("fixed.xml", MissionRecord(""));
        oData.Write("chapters/chap.xml", ChapterRecord({"random1", "fixed", "lost", "random2"}));
        pDatabase->Load();
        oDatabaseSlot.Set(pDatabase);
    }

    SChapterStats* Chapter(const char* name) {
        return static_cast<SChapterStats*>(pDatabase->GetGameStats(name, GAME_STATS_CHAPTER));
    }
    static std::vector<std::string> MissionNames(const SChapterStats* chapter) {
        std::vector<std::string> names;
        for (const SChapterStats::SMission& mission : chapter->Missions)
            names.push_back(mission.Mission);
        return names;
    }

    CDataFolder oData;
    CRefPtr<IObjectsDB> pDatabase = CreateObjectsDB();
    CRegistrySlot oDatabaseSlot{GetKavioBinding().pSingleton, SINGLETON_OBJECTS_DB};
};

}  // namespace

TEST_F(ChapterSaveTest, TheChaptersRandomMissionsTravelWithTheGameAndTheChapterFileIsRewritten) {
    CGlobalVarSlot chapterName("Chapter.Current.Name", "chapters\\chap");
    SChapterStats* chapter = Chapter("chapters\\chap");
    ASSERT_NE(chapter, nullptr);
    CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
    const Bytes bytes = SaveGame(loop);

    // The chapter gets other random missions meanwhile; the load puts the
    // saved ones back after the fixed entries, which stay as they are.
    chapter->RemoveRandomMissions();
    SChapterStats::SMission other;
    other.Mission = "random2";
    other.missionStats =
        static_cast<const SMissionStats*>(pDatabase->GetGameStats("random2", GAME_STATS_MISSION));
    chapter->AddMission(other);
    chapter->AddMission(other);
    LoadGame(loop, bytes);

    EXPECT_EQ(MissionNames(chapter), (std::vector<std::string>{"fixed", "lost", "random1", "random2"}));
    const std::string rewritten = oData.Folder().Read("chapters/chap.xml");
    EXPECT_LT(rewritten.find("fixed"), rewritten.find("random1"));
    EXPECT_LT(rewritten.find("random1"), rewritten.find("random2"));
}

TEST_F(ChapterSaveTest, WithoutAChapterRecordTheMissionsAreSkippedAndNoFileIsWritten) {
    CGlobalVarSlot chapterName("Chapter.Current.Name", "chapters\\chap");
    CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
    const Bytes bytes = SaveGame(loop);

    CGlobalVarSlot::Vars()->SetVar("Chapter.Current.Name", "chapters\\unknown");
    const Bytes withoutChapter = SaveGame(loop);
    LoadGame(loop, withoutChapter);
    EXPECT_FALSE(oData.Exists("chapters/unknown.xml"));
    CRefPtr<IStructureSaver> reader = Open(withoutChapter, Factory());
    EXPECT_FALSE(reader->StartChunk(25));
    CRefPtr<IStructureSaver> withChapter = Open(bytes, Factory());
    EXPECT_TRUE(withChapter->StartChunk(25));
}

namespace {

class CRecordingProgress : public CTRefCount<IProgressHook> {
public:
    explicit CRecordingProgress(CCallLog& log) : oLog(log) {}
    void SetNumSteps(int steps, float fraction) override {
        oLog.push_back("progress.SetNumSteps " + std::to_string(steps) + " " + std::to_string(fraction));
    }
    void Step() override { oLog.push_back("progress.Step"); }
    void ApplyFont() override { oLog.push_back("progress.ApplyFont"); }
    void SetStep(int) override {}
    int GetStep() override { return 0; }

private:
    CCallLog& oLog;
};

}  // namespace

TEST_F(MainLoopSaveTest, TheProgressHookSeesSixStepsEitherWay) {
    CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
    CRefPtr<CRecordingProgress> progress = new CRecordingProgress(oServices.vLog);
    const CCallLog expected = {"progress.SetNumSteps 6 1.000000",
                               "progress.ApplyFont",
                               "progress.Step",
                               "progress.Step",
                               "progress.Step",
                               "progress.Step",
                               "progress.Step",
                               "progress.Step"};
    Bytes bytes;
    for (const bool reading : {false, true}) {
        SCOPED_TRACE(reading ? "load" : "save");
        oServices.vLog.clear();
        if (reading) {
            CRefPtr<IStructureSaver> saver = Open(bytes, Factory());
            loop->SerializeGame(saver, progress);
        } else {
            bytes = Save([&](IStructureSaver* saver) { loop->SerializeGame(saver, progress); }, Factory());
        }
        CCallLog steps;
        for (const std::string& line : oServices.vLog) {
            if (line.rfind("progress.", 0) == 0)
                steps.push_back(line);
        }
        EXPECT_EQ(steps, expected);
    }
}

}  // namespace NMainLoopTest
