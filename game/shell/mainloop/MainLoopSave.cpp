// The state of a whole game in one structure-saver stream: the shared
// resources first, then numbered chunks for the main loop's own lists and
// flags and for every module's singleton, each read back in place by the
// running object. The chunk numbers are stored in every saved game.

#include <string>
#include <vector>

#include "base/HeldOnce.h"
#include "base/KavioBinding.h"
#include "base/SavedReference.h"
#include "base/StringFormat.h"
#include "base/share/ISharedManager.h"
#include "game/database/IObjectsDB.h"
#include "game/database/gamestats/ChapterStats.h"
#include "game/database/gamestats/MissionStats.h"
#include "game/multiplayer/ICommandsHistory.h"
#include "game/multiplayer/ITransceiver.h"
#include "game/scenario/IScenarioTracker.h"
#include "game/shell/IGameTimer.h"
#include "game/shell/IInterfaceCommand.h"
#include "game/shell/commands/ICSave.h"
#include "game/shell/commands/ICSendCommand.h"
#include "game/shell/mainloop/MainLoop.h"
#include "game/shell/mainloop/SavedGameState.h"
#include "gfx/IGFX.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IDataTree.h"
#include "kavio/IGlobalVars.h"
#include "kavio/IProgressHook.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/IStructureSaver.h"
#include "outside/ailogic/IAILogic.h"
#include "outside/scene/ICursor.h"
#include "outside/scene/IScene.h"
#include "outside/screens/IInterface.h"
#include "outside/screens/IScreenService.h"
#include "sfx/ISFX.h"

namespace {

constexpr ChunkID CHUNK_SCENE = 3;
constexpr ChunkID CHUNK_SCENE_OBJECT_3 = 4;
constexpr ChunkID CHUNK_CURSOR = 5;
constexpr ChunkID CHUNK_GAME_TIMER = 6;
constexpr ChunkID CHUNK_WIREFRAME = 7;
constexpr ChunkID CHUNK_AI_LOGIC = 8;
constexpr ChunkID CHUNK_GFX = 9;
constexpr ChunkID CHUNK_GLOBAL_VARS = 10;
constexpr ChunkID CHUNK_SFX = 11;
constexpr ChunkID CHUNK_TRANSCEIVER = 12;
constexpr ChunkID CHUNK_SCREEN_SERVICE = 13;
constexpr ChunkID CHUNK_RANDOM_GEN = 14;
constexpr ChunkID CHUNK_INPUT = 15;
constexpr ChunkID CHUNK_AUTOSAVE_PERIOD = 16;
constexpr ChunkID CHUNK_AUTOSAVE_COUNTER = 17;
constexpr ChunkID CHUNK_SCENARIO_TRACKER = 18;
constexpr ChunkID CHUNK_MESSAGE_PROCESSING_DISABLED = 19;
constexpr ChunkID CHUNK_HELD_SCENARIO_TRACKER = 22;
constexpr ChunkID CHUNK_COMMANDS_HISTORY = 23;
constexpr ChunkID CHUNK_CHAPTER_RANDOM_MISSIONS = 25;
// Each element of a list is the next chunk of this id inside the list's chunk.
constexpr ChunkID CHUNK_ELEMENT = 1;

constexpr int PROGRESS_STEPS = 6;
constexpr int PAUSE_REASON_USER = 0;
constexpr const char* CHAPTER_ROOT = "base";
constexpr const char* CHAPTER_NODE = "RPG";

IRefCount* Singleton(int id) {
    ISingleton* registry = GetKavioBinding().pSingleton;
    return registry != nullptr ? registry->Get(id) : nullptr;
}

// The running object reads or writes its own state inside the chunk; it is
// never re-created.
void SerializeInPlace(IStructureSaver* saver, ChunkID id, IRefCount* object) {
    if (!saver->StartChunk(id))
        return;
    if (object != nullptr)
        object->Serialize(saver);
    saver->FinishChunk();
}

// A flag as one byte; a missing chunk leaves the flag as it was.
void SerializeFlag(IStructureSaver* saver, ChunkID id, bool& flag) {
    uint8_t byte = flag ? 1 : 0;
    if (saver->DataChunk(id, &byte, sizeof byte) && saver->IsReading())
        flag = byte != 0;
}

void SerializeInt(IStructureSaver* saver, ChunkID id, int& value) {
    int32_t stored = value;
    if (saver->DataChunk(id, &stored, sizeof stored) && saver->IsReading())
        value = stored;
}

// A list of object references, front first. An object of another kind than
// the list holds (a damaged or hostile file can name any class) becomes no
// entry at all rather than an object called through the wrong interface, and
// so does an entry past what its object's count word can hold.
template <class I, class CList>
void SerializeObjectList(IStructureSaver* saver, ChunkID id, CList& list) {
    if (!saver->StartChunk(id))
        return;
    if (saver->IsReading()) {
        list.clear();
        const int count = saver->CountChunks(CHUNK_ELEMENT);
        int leftOut = 0;
        for (int i = 1; i <= count; ++i) {
            saver->SetChunkCounter(i);
            if (!saver->StartChunk(CHUNK_ELEMENT))
                continue;
            IRefCount* object = saver->LoadObject();
            I* element = dynamic_cast<I*>(object);
            if (element != nullptr && !HasRoomToRead(element, REF_ORDINARY))
                ++leftOut;
            else if (object == nullptr || element != nullptr)
                list.emplace_back(element);
            saver->FinishChunk();
        }
        if (leftOut > 0)
            DebugTrace(
                "Saved game: list %d names an object more often than it can be held - %d entries are left "
                "out\n",
                id, leftOut);
    } else {
        for (auto& element : list) {
            saver->StartChunk(CHUNK_ELEMENT);
            saver->StoreObject(element.Get());
            saver->FinishChunk();
        }
    }
    saver->FinishChunk();
}

// The tracker held aside comes back from a file that may name any class: only
// a scenario tracker may ever be put back as the tracker.
bool IsHeldTracker(IRefCount* held) {
    return held == nullptr || dynamic_cast<IScenarioTracker*>(held) != nullptr;
}

// The mission entries of the chapter that are random missions: those whose
// mission has a template map.
std::vector<SChapterStats::SMission> RandomMissions(const SChapterStats& chapter) {
    std::vector<SChapterStats::SMission> missions;
    for (const SChapterStats::SMission& mission : chapter.Missions) {
        if (mission.missionStats != nullptr && !mission.missionStats->TemplateMap.empty())
            missions.push_back(mission);
    }
    return missions;
}

void WriteMissions(IStructureSaver* saver, std::vector<SChapterStats::SMission>& missions) {
    saver->StartChunk(CHUNK_CHAPTER_RANDOM_MISSIONS);
    for (SChapterStats::SMission& mission : missions) {
        saver->StartChunk(CHUNK_ELEMENT);
        mission.Serialize(saver);
        saver->FinishChunk();
    }
    saver->FinishChunk();
}

std::vector<SChapterStats::SMission> ReadMissions(IStructureSaver* saver) {
    std::vector<SChapterStats::SMission> missions;
    if (!saver->StartChunk(CHUNK_CHAPTER_RANDOM_MISSIONS))
        return missions;
    const int count = saver->CountChunks(CHUNK_ELEMENT);
    for (int i = 1; i <= count; ++i) {
        saver->SetChunkCounter(i);
        if (!saver->StartChunk(CHUNK_ELEMENT))
            continue;
        missions.emplace_back();
        missions.back().Serialize(saver);
        saver->FinishChunk();
    }
    saver->FinishChunk();
    return missions;
}

// Writes the chapter record back to its file in the main data folder. The
// chapter's name comes from a saved game, which may come from anyone: the
// file is created through a storage rooted at the data folder, which
// refuses a name that leads out of it.
void WriteChapterFile(SChapterStats& chapter, const std::string& chapterName) {
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    auto* mainStorage = static_cast<IDataStorage*>(Singleton(SINGLETON_MAIN_STORAGE));
    if (sls == nullptr || mainStorage == nullptr || mainStorage->GetName() == nullptr)
        return;
    CRefPtr<IDataStorage> dataFolder =
        sls->OpenStorage(mainStorage->GetName(), STREAM_ACCESS_WRITE, STORAGE_TYPE_FOLDER);
    if (!dataFolder)
        return;
    const std::string fileName = chapterName + ".xml";
    CRefPtr<IDataStream> stream = dataFolder->CreateStream(fileName.c_str(), STREAM_ACCESS_WRITE);
    if (!stream)
        return;
    CRefPtr<IDataTree> tree = sls->CreateDataTreeXML(stream, DTM_WRITE, CHAPTER_ROOT);
    if (!tree)
        return;
    const int opened = tree->StartChunk(CHAPTER_NODE);
    chapter.SerializeTree(tree);
    if (opened != -1)
        tree->FinishChunk();
}

}  // namespace

int CMainLoop::SerializeGame(IStructureSaver* saver, IProgressHook* progress) {
    if (saver == nullptr)
        return 0;
    const bool reading = saver->IsReading();
    auto step = [progress] {
        if (progress != nullptr)
            progress->Step();
    };
    if (progress != nullptr)
        progress->SetNumSteps(PROGRESS_STEPS, 1.0f);

    for (const CRefPtr<ISharedManager>& manager : vSharedManagers)
        manager->Serialize(saver);
    if (progress != nullptr)
        progress->ApplyFont();
    step();

    SerializeCommandQueue(saver);
    SerializeInterfaceStack(saver);
    step();
    if (reading) {
        const CTHeldOnce<IInterface> screens({vInterfaces.begin(), vInterfaces.end()});
        for (IInterface* screen : screens.Entries()) {
            if (screen != nullptr)
                screen->AfterLoad();
        }
    }

    SerializeInPlace(saver, CHUNK_SCENE, pScene);
    step();

    SerializeInPlace(saver, CHUNK_SCENE_OBJECT_3, pSceneObject3);
    SerializeInPlace(saver, CHUNK_CURSOR, pCursor);
    SerializeInPlace(saver, CHUNK_GAME_TIMER, Singleton(SINGLETON_GAME_TIMER));
    SerializeFlag(saver, CHUNK_WIREFRAME, bWireframe);
    SerializeInPlace(saver, CHUNK_AI_LOGIC, pAILogic);
    step();

    SerializeInPlace(saver, CHUNK_GFX, pGFX);
    SerializeInPlace(saver, CHUNK_GLOBAL_VARS, Singleton(SINGLETON_GLOBAL_VARS));
    SerializeInPlace(saver, CHUNK_SFX, Singleton(SINGLETON_SFX));
    SerializeInPlace(saver, CHUNK_TRANSCEIVER, Singleton(SINGLETON_TRANSCEIVER));
    SerializeInPlace(saver, CHUNK_SCREEN_SERVICE, Singleton(CLASS_ID_SCREEN_SERVICE));
    step();

    if (IRefCount* random = Singleton(SINGLETON_RANDOM_GEN))
        SerializeInPlace(saver, CHUNK_RANDOM_GEN, random);
    SerializeInPlace(saver, CHUNK_INPUT, pInput);
    SerializeInt(saver, CHUNK_AUTOSAVE_PERIOD, nAutosavePeriod);
    SerializeInt(saver, CHUNK_AUTOSAVE_COUNTER, nAutosaveCounter);
    SerializeInPlace(saver, CHUNK_SCENARIO_TRACKER, Singleton(SINGLETON_SCENARIO_TRACKER));
    SerializeFlag(saver, CHUNK_MESSAGE_PROCESSING_DISABLED, bMessageProcessingDisabled);
    if (saver->StartChunk(CHUNK_HELD_SCENARIO_TRACKER)) {
        if (!reading)
            saver->StoreObject(pHeldScenarioTracker);
        else if (IRefCount* held = AdmitLoaded(saver, saver->LoadObject(), REF_ORDINARY); IsHeldTracker(held))
            pHeldScenarioTracker = held;
        else
            DebugTrace(
                "Saved game: the held scenario tracker is an object of another class; the tracker is kept\n");
        saver->FinishChunk();
    }
    SerializeInPlace(saver, CHUNK_COMMANDS_HISTORY, Singleton(SINGLETON_COMMANDS_HISTORY));

    SerializeChapterMissions(saver);

    if (reading) {
        // A loaded game starts paused, whatever it was when saved.
        bUserPaused = true;
        Pause(true, PAUSE_REASON_USER);
        if (pGFX)
            pGFX->SetWireframe(bWireframe);
    }
    step();
    return 0;
}

void CMainLoop::SerializeCommandQueue(IStructureSaver* saver) {
    SerializeObjectList<IInterfaceCommand>(saver, CHUNK_COMMAND_QUEUE, vCommands);
    if (!saver->IsReading())
        return;
    // An empty entry would end the run at the next step: a command the file
    // names but this build cannot make is left out instead. So is one that
    // writes files: a saved game may come from another player, and must not
    // save over the player's own games under names it chose.
    std::erase_if(vCommands, [](const CRefPtr<IInterfaceCommand>& command) {
        if (!command || dynamic_cast<CICSave*>(command.Get()) != nullptr)
            return true;
        const auto* send = dynamic_cast<CICSendCommand*>(command.Get());
        return send != nullptr && IsFileWritingCommand(send->GetMessageID());
    });
}

void CMainLoop::SerializeInterfaceStack(IStructureSaver* saver) {
    SerializeObjectList<IInterface>(saver, CHUNK_INTERFACE_STACK, vInterfaces);
}

void CMainLoop::SerializeChapterMissions(IStructureSaver* saver) {
    IGlobalVars* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    const char* name = vars != nullptr ? vars->GetVar("Chapter.Current.Name") : nullptr;
    const std::string chapterName = name != nullptr ? name : "";
    IObjectsDB* database = FindSingleton<IObjectsDB>(SINGLETON_OBJECTS_DB);
    auto* chapter =
        database != nullptr
            ? dynamic_cast<SChapterStats*>(database->GetGameStats(chapterName.c_str(), GAME_STATS_CHAPTER))
            : nullptr;
    if (chapter == nullptr)
        return;
    if (!saver->IsReading()) {
        std::vector<SChapterStats::SMission> missions = RandomMissions(*chapter);
        WriteMissions(saver, missions);
        return;
    }
    const std::vector<SChapterStats::SMission> missions = ReadMissions(saver);
    chapter->RemoveRandomMissions();
    for (const SChapterStats::SMission& mission : missions)
        chapter->AddMission(mission);
    WriteChapterFile(*chapter, chapterName);
}

bool HoldsGameState(IStructureSaver* saver) {
    if (saver == nullptr || !saver->IsReading() || saver->CountChunks(CHUNK_COMMAND_QUEUE) == 0 ||
        saver->CountChunks(CHUNK_INTERFACE_STACK) == 0)
        return false;
    if (!saver->StartChunk(CHUNK_HELD_SCENARIO_TRACKER))
        return true;
    const bool tracker = IsHeldTracker(saver->LoadObject());
    saver->FinishChunk();
    return tracker;
}
