#include "game/multiplayer/history/CommandsHistory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <utility>

#include "base/FileReplacement.h"
#include "base/GlobalVar.h"
#include "base/HeldOnce.h"
#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "base/SavedReference.h"
#include "base/SavedStrings.h"
#include "base/StringFormat.h"
#include "game/map/checksum/MapCheckSum.h"
#include "game/map/files/MapFiles.h"
#include "game/multiplayer/ITransceiver.h"
#include "game/multiplayer/commands/CommandTypes.h"
#include "game/multiplayer/messages/ConsoleChannels.h"
#include "game/multiplayer/staging/LoadGameMapInfo.h"
#include "game/multiplayer/transceivers/PlayerSetup.h"
#include "game/multiplayer/transceivers/TransceiverServices.h"
#include "game/scenario/IPlayerScenarioInfo.h"
#include "game/scenario/IPlayerScenarioInfoIterator.h"
#include "game/shell/IGameTimer.h"
#include "game/shell/IMainLoop.h"
#include "kavio/IConsoleBuffer.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IDataTree.h"
#include "kavio/IGlobalVars.h"
#include "kavio/IRandomGen.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/serial/ValueForms.h"
#include "platform/com/ComError.h"

namespace {

constexpr ChunkID CHUNK_RECORDED = 1;
constexpr ChunkID CHUNK_LOADED = 2;
constexpr ChunkID CHUNK_START_MAP_CHECKSUM = 3;
constexpr ChunkID CHUNK_START_SEED = 5;
constexpr ChunkID CHUNK_PLAYBACK_STARTED = 6;
constexpr ChunkID CHUNK_SCENARIO_SNAPSHOT = 7;
constexpr ChunkID CHUNK_PLAYERS = 8;
constexpr ChunkID CHUNK_RESERVED_1 = 9;
constexpr ChunkID CHUNK_RESERVED_2 = 10;
// Inside a command map: the segment numbers and their lists, pairwise.
constexpr ChunkID CHUNK_MAP_SEGMENT = 1;
constexpr ChunkID CHUNK_MAP_SEGMENT_COMMANDS = 2;
// Inside a list: the elements.
constexpr ChunkID CHUNK_LIST_ELEMENT = 1;

constexpr const char* REPLAY_ROOT = "base";
// The names of the recorded game: the replay's key and the global variable.
constexpr std::pair<const char*, const char*> REPLAY_NAMES[] = {
    {"MissionName", "Mission.Current.Name"},
    {"MapName", "Map.Current.Name"},
    {"ChapterName", "Chapter.Current.Name"},
};
constexpr const char* MULTIPLAYER_PREFIX = "Multiplayer.";
// A replay's map is this folder followed by the map's name.
constexpr char REPLAY_MAPS_FOLDER[] = "maps\\";

constexpr uint32_t ERROR_COLOUR = 0xFFFF0000;

// The only classes a replay may create: the AI-logic commands.
std::string GetVarText(const char* name) {
    IGlobalVars* vars = GetGlobalVars();
    const char* value = vars != nullptr ? vars->GetVar(name) : nullptr;
    return value != nullptr ? value : "";
}

void SetVarText(const char* name, const std::string& value) {
    if (IGlobalVars* vars = GetGlobalVars())
        vars->SetVar(name, value.c_str());
}

IObjectFactory* Factory() {
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    return sls != nullptr ? sls->GetFactory() : nullptr;
}

// A replay's file: the name is split at its last separator into a folder
// (".\" without one) and a file inside it. The name is the local player's
// own, from the command line or the program's default: it may lead anywhere
// the player chooses, and nothing a replay or a saved game holds ever sets it.
struct SReplayPath {
    std::string folder;
    std::string file;
};

SReplayPath SplitReplayPath(const std::string& name) {
    const size_t slash = name.find_last_of("\\/");
    if (slash == std::string::npos)
        return {".\\", name};
    std::string folder = name.substr(0, slash + 1);
    // A relative folder is taken from the current one, so that every missing
    // folder of the path can be made.
    if (folder.front() != '\\' && folder.front() != '/' && folder.find(':') == std::string::npos)
        folder.insert(0, ".\\");
    return {folder, name.substr(slash + 1)};
}

IDataStream* OpenReplayStream(const std::string& name) {
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    const SReplayPath path = SplitReplayPath(name);
    if (sls == nullptr || path.file.empty())
        return nullptr;
    CRefPtr<IDataStorage> storage =
        sls->CreateStorage(path.folder.c_str(), STREAM_ACCESS_READ, STORAGE_TYPE_FOLDER);
    return storage ? storage->OpenStream(path.file.c_str(), STREAM_ACCESS_READ) : nullptr;
}

void ReportDifferentMaps() {
    auto* console = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER);
    if (console == nullptr)
        return;
    const char* message = "Invalid history: maps are different";
    console->Write(CONSOLE_CHAT_CHANNEL, message, ERROR_COLOUR, false);
    console->Write(CONSOLE_FEEDBACK_CHANNEL, message, ERROR_COLOUR, true);
}

// The replay form of a command map: one item per segment, "key" the segment
// and "data" its commands, each with its class before its own keys.
void WriteCommandMap(IDataTree* tree, const char* name, CCommandsHistory::CCommandMap& map) {
    IObjectFactory* factory = Factory();
    if (!tree->StartContainerChunk(name))
        return;
    int item = 0;
    for (auto& [segment, list] : map) {
        if (!tree->StartContainerElement(item++))
            continue;
        int key = segment;
        SerializeChunk(tree, "key", key);
        if (!tree->StartContainerChunk("data"))
            continue;
        int element = 0;
        for (const CRefPtr<IAILogicCommand>& command : list) {
            if (!tree->StartContainerElement(element++))
                continue;
            int classID = factory != nullptr ? factory->GetObjectTypeID(command.Get()) : -1;
            SerializeChunk(tree, "ClassTypeID", classID);
            command->SerializeTree(tree);
        }
        tree->FinishContainerChunk();
    }
    tree->FinishContainerChunk();
}

// A command of a replay, or null when its class is not one a replay may make.
CRefPtr<IAILogicCommand> CreateReplayCommand(int classID) {
    IObjectFactory* factory = Factory();
    if (factory == nullptr || !IsAILogicCommandClass(classID))
        return nullptr;
    CRefPtr<IRefCount> object = factory->CreateObject(classID);
    return dynamic_cast<IAILogicCommand*>(object.Get());
}

// False when the container is missing (the file is no replay) or an item
// names a class that is no AI-logic command; the map then holds what was read
// so far. An item without a segment number is skipped.
bool ReadCommandMap(IDataTree* tree, const char* name, CCommandsHistory::CCommandMap& map) {
    map.clear();
    if (!tree->StartContainerChunk(name))
        return false;
    bool valid = true;
    const int segments = tree->CountContainerElements(name);
    for (int i = 0; valid && i < segments; ++i) {
        int segment = 0;
        if (!tree->StartContainerElement(i) || !tree->DataChunkInt("key", &segment))
            continue;
        if (!tree->StartContainerChunk("data"))
            continue;
        CCommandsHistory::CCommandList& list = map[segment];
        const int commands = tree->CountContainerElements("data");
        for (int k = 0; valid && k < commands; ++k) {
            if (!tree->StartContainerElement(k))
                continue;
            int classID = -1;
            if (!tree->DataChunkInt("ClassTypeID", &classID))
                tree->DataChunkInt("type", &classID);
            CRefPtr<IAILogicCommand> command = CreateReplayCommand(classID);
            valid = static_cast<bool>(command);
            if (valid) {
                command->SerializeTree(tree);
                list.push_back(command);
            }
        }
        tree->FinishContainerChunk();
    }
    tree->FinishContainerChunk();
    return valid;
}

void SerializeTreeString(IDataTree* tree, const char* name, std::string& value) {
    SerializeChunk(tree, name, value);
}

// The multiplayer settings a replay carries: its flag and, when the flag is
// 1, its "Multiplayer." variables. Only those come from a replay: the file
// could name any other variable (the data folder, the file names the game
// writes).
struct SReplaySettings {
    int multiplayer = 0;
    std::map<std::string, std::string> narrow;
    std::map<std::string, std::wstring> wide;

    // The variable as it stands once the settings are taken: the file's value
    // when it carries one, else the current one; empty when neither exists.
    std::string Var(const char* name) const {
        const auto found = narrow.find(name);
        return found != narrow.end() ? found->second : GetVarText(name);
    }
};

SReplaySettings ReadReplaySettings(IDataTree* tree) {
    SReplaySettings settings;
    settings.multiplayer = GetGlobalVarInt("MultiplayerGame", 0) != 0 ? 1 : 0;
    SerializeChunk(tree, "Multiplayer", settings.multiplayer);
    if (settings.multiplayer != 1)
        return settings;
    std::map<std::string, std::string> narrow;
    std::map<std::string, std::wstring> wide;
    SerializeChunk(tree, "GlobalVars", narrow);
    SerializeChunk(tree, "GlobalWVars", wide);
    for (auto& [name, value] : narrow) {
        if (name.starts_with(MULTIPLAYER_PREFIX))
            settings.narrow.emplace(name, std::move(value));
    }
    for (auto& [name, value] : wide) {
        if (name.starts_with(MULTIPLAYER_PREFIX))
            settings.wide.emplace(name, std::move(value));
    }
    return settings;
}

void ApplyReplaySettings(const SReplaySettings& settings) {
    if (settings.multiplayer != 1)
        return;
    if (IGlobalVars* vars = GetGlobalVars()) {
        for (const auto& [name, value] : settings.narrow)
            vars->SetVar(name.c_str(), value.c_str());
        for (const auto& [name, value] : settings.wide)
            vars->SetWVar(name.c_str(), value.c_str());
    }
    SetVarText("MultiplayerGame", "1");
}

// A checksum variable's text read as a 32-bit number; 0 when it is empty.
// Sums are written unsigned, so half of them lie beyond an int: they are read
// wide and cut to their 32 bits, which an int conversion may not do.
int CheckSumValue(const std::string& text) {
    return static_cast<int>(static_cast<uint32_t>(std::strtoll(text.c_str(), nullptr, 0)));
}

// The command map's saved-game form: the segment numbers and their lists
// pairwise, each list's commands as object references. Reading drops an
// object that is no AI-logic command, and an entry past what its command's
// count word can hold.
void SerializeCommandMap(IStructureSaver* saver, ChunkID id, CCommandsHistory::CCommandMap& map) {
    if (!saver->StartChunk(id))
        return;
    if (saver->IsReading()) {
        map.clear();
        int leftOut = 0;
        const int segments = saver->CountChunks(CHUNK_MAP_SEGMENT);
        for (int i = 1; i <= segments; ++i) {
            int32_t segment = 0;
            saver->SetChunkCounter(i);
            saver->DataChunk(CHUNK_MAP_SEGMENT, &segment, sizeof(segment));
            saver->SetChunkCounter(i);
            if (!saver->StartChunk(CHUNK_MAP_SEGMENT_COMMANDS))
                continue;
            CCommandsHistory::CCommandList& list = map[segment];
            const int commands = saver->CountChunks(CHUNK_LIST_ELEMENT);
            for (int k = 1; k <= commands; ++k) {
                saver->SetChunkCounter(k);
                if (!saver->StartChunk(CHUNK_LIST_ELEMENT))
                    continue;
                auto* command = dynamic_cast<IAILogicCommand*>(saver->LoadObject());
                if (command != nullptr && !HasRoomToRead(command, REF_ORDINARY))
                    ++leftOut;
                else if (command != nullptr)
                    list.emplace_back(command);
                saver->FinishChunk();
            }
            saver->FinishChunk();
        }
        if (leftOut > 0)
            DebugTrace(
                "History: the saved commands name a command more often than it can be held - %d entries are "
                "left out\n",
                leftOut);
    } else {
        for (auto& [segment, list] : map) {
            int32_t number = segment;
            saver->DataChunk(CHUNK_MAP_SEGMENT, &number, sizeof(number));
            saver->StartChunk(CHUNK_MAP_SEGMENT_COMMANDS);
            for (const CRefPtr<IAILogicCommand>& command : list) {
                saver->StartChunk(CHUNK_LIST_ELEMENT);
                saver->StoreObject(command.Get());
                saver->FinishChunk();
            }
            saver->FinishChunk();
        }
    }
    saver->FinishChunk();
}

IScenarioTracker* DuplicateTracker() {
    auto* tracker = FindSingleton<IScenarioTracker>(SINGLETON_SCENARIO_TRACKER);
    return tracker != nullptr ? tracker->Duplicate() : nullptr;
}

// This machine's checksums for a replay.
struct SDataCheckSums {
    int map = 0;
    int resources = 0;
    bool ofMap = false;  // taken of the replay's map, not the game's own
};

// A map this machine cannot sum, out of memory or whatever else its load
// throws, is no map of this data.
bool RefuseUnsummedMap(const std::string& mapName, const char* reason) {
    DebugTrace("Map \"%s\" of the replay not summed: %s\n", mapName.c_str(), reason);
    SetVarText("ReplayError", "2");
    return false;
}

// Whether this machine's data give the checksums the replay recorded; sets
// "ReplayError" when not. The current checksums are those of the map the
// replay names when it loads, else the game's own. A map name that could
// lead out of the maps folder refuses the replay as one of another map; an
// empty one names no map.
bool IsReplayOfThisData(const SReplaySettings& settings, SDataCheckSums& current) {
    const std::string mapName = settings.Var("Multiplayer.MapName");
    if (!mapName.empty() && !IsPlainMapName(mapName)) {
        SetVarText("ReplayError", "2");
        return false;
    }
    current.map = GetGlobalVarInt("Multiplayer.CheckSumMap", 0);
    current.resources = GetGlobalVarInt("Multiplayer.CheckSumRes", 0);
    try {
        CMapInfo map;
        if (!mapName.empty() && LoadMapInfo(REPLAY_MAPS_FOLDER + mapName, PACKED_MAP_EXTENSION,
                                            MAP_FILE_CHUNK_MAP, &map, nullptr)) {
            CalcCheckSums(map, &current.resources, &current.map);
            current.ofMap = true;
        }
    } catch (const std::exception& error) {
        return RefuseUnsummedMap(mapName, error.what());
    } catch (...) {
        return RefuseUnsummedMap(mapName, "an unknown error");
    }
    const int recordedMap = CheckSumValue(settings.Var("Multiplayer.CheckSumMap"));
    const int recordedResources = CheckSumValue(settings.Var("Multiplayer.CheckSumRes"));
    if (current.resources != recordedResources) {
        SetVarText("ReplayError", "1");
        return false;
    }
    if (current.map != recordedMap) {
        SetVarText("ReplayError", "2");
        return false;
    }
    return true;
}

}  // namespace

CCommandsHistory::CCommandsHistory() : mRecorded(100), mLoaded(100) {}

CCommandsHistory::~CCommandsHistory() = default;

void CCommandsHistory::Clear() {
    if (!bPlaybackStarted) {
        mRecorded.clear();
        if (!bLoaded) {
            nStartMapCheckSum = 0;
            mLoaded.clear();
        }
        IRandomGen* random = GetKavioBinding().pRandomGen;
        pStartSeed = random != nullptr ? random->GetSeed() : nullptr;
    }
    bPlaybackStarted = false;
    bLoaded = false;
    pScenarioSnapshot = DuplicateTracker();
}

bool CCommandsHistory::StartPlayback() {
    if (bPlaybackStarted)
        return false;
    Clear();
    bPlaybackStarted = true;
    const std::string name = GetVarText("LoadHistoryFileName");
    if (name.empty())
        return false;
    const bool loaded = Load(name.c_str());
    // A replay refused or unreadable leaves nothing to play in the game the
    // caller starts, not even a replay loaded before.
    if (!loaded)
        mLoaded.clear();
    RemoveGlobalVar("History.Playing");
    return loaded;
}

bool CCommandsHistory::Load(const char* fileName) {
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    CRefPtr<IDataStream> stream = OpenReplayStream(fileName != nullptr ? fileName : "");
    if (!stream || sls == nullptr)
        return false;
    CRefPtr<IDataTree> tree = sls->CreateDataTreeXML(stream, DTM_READ, REPLAY_ROOT);
    if (!tree)
        return false;
    try {
        CCommandMap loaded(100);
        if (!ReadCommandMap(tree, "History", loaded))
            return false;
        const SReplaySettings settings = ReadReplaySettings(tree);
        SDataCheckSums current;
        if (!IsReplayOfThisData(settings, current))
            return false;
        mLoaded = std::move(loaded);
        SerializeChunk(tree.Get(), "StartMapCheckSum", nStartMapCheckSum);
        LoadReplayState(tree);
        ApplyReplaySettings(settings);
        if (current.ofMap) {
            SetVarText("Multiplayer.CheckSumMap", FormatString("%u", static_cast<unsigned>(current.map)));
            SetVarText("Multiplayer.CheckSumRes",
                       FormatString("%u", static_cast<unsigned>(current.resources)));
        }
        bLoaded = true;
        SetVarText("History.Playing", "1");
    } catch (const _com_error&) {
        // A file that is no XML document: nothing of it was taken.
        return false;
    }
    return bLoaded;
}

void CCommandsHistory::LoadReplayState(IDataTree* tree) {
    for (const auto& [key, variable] : REPLAY_NAMES) {
        std::string value;
        SerializeTreeString(tree, key, value);
        SetVarText(variable, value);
    }

    bReplayActive = true;
    if (auto* mainLoop = FindSingleton<IMainLoop>(SINGLETON_MAIN_LOOP))
        mainLoop->StoreScenarioTracker();
    if (tree->StartChunk("ScenarioTracker") == 1) {
        if (auto* tracker = FindSingleton<IScenarioTracker>(SINGLETON_SCENARIO_TRACKER))
            tracker->SerializeTree(tree);
        tree->FinishChunk();
    }

    // Every replay starts from the zero seed.
    if (IObjectFactory* factory = Factory()) {
        CRefPtr<IRefCount> object = factory->CreateObject(CLASS_ID_RANDOM_GEN_SEED);
        auto* seed = dynamic_cast<IRandomGenSeed*>(object.Get());
        IRandomGen* random = GetKavioBinding().pRandomGen;
        if (seed != nullptr && random != nullptr) {
            seed->InitZero();
            random->SetSeed(seed);
        }
    }

    if (tree->StartContainerChunk("Players")) {
        const int count = tree->CountContainerElements("Players");
        vPlayers.assign(static_cast<size_t>(count), SPlayer{});
        for (int i = 0; i < count; ++i) {
            if (!tree->StartContainerElement(i))
                continue;
            SerializeChunk(tree, "LogicID", vPlayers[static_cast<size_t>(i)].logicID);
            SerializeChunk(tree, "Side", vPlayers[static_cast<size_t>(i)].side);
        }
        tree->FinishContainerChunk();
    }

    SerializeTreeString(tree, "MODName", sMODName);
    SerializeTreeString(tree, "MODVersion", sMODVersion);
}

// The replay is written whole in memory, then put in place of the old one,
// which stays until every byte of the new one is on disk.
void CCommandsHistory::Save(const char* fileName) {
    std::string name = fileName != nullptr ? fileName : "";
    if (name.empty())
        name = GetVarText("SaveHistoryFileName");
    const SReplayPath path = SplitReplayPath(name);
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    if (path.file.empty() || sls == nullptr)
        return;
    CRefPtr<IDataStorage> memory = sls->CreateStorage("", STREAM_ACCESS_WRITE, STORAGE_TYPE_MEMORY);
    CRefPtr<IDataStream> bytes =
        memory ? memory->CreateStream("replay", STREAM_ACCESS_READ | STREAM_ACCESS_WRITE) : nullptr;
    if (!bytes)
        return;
    {
        CRefPtr<IDataTree> tree = sls->CreateDataTreeXML(bytes, DTM_WRITE, REPLAY_ROOT);
        if (!tree)
            return;
        WriteReplay(tree);
    }
    // Missing folders of the path are made.
    CRefPtr<IDataStorage> folder =
        sls->OpenStorage(path.folder.c_str(), STREAM_ACCESS_WRITE, STORAGE_TYPE_FOLDER);
    if (!folder || !ReplaceFileWhole(folder, path.file, bytes))
        DebugTrace("History: can't write \"%s\" - the old file is kept\n", name.c_str());
}

void CCommandsHistory::WriteReplay(IDataTree* tree) {
    SerializeChunk(tree, "StartMapCheckSum", nStartMapCheckSum);
    WriteCommandMap(tree, "History", mRecorded);
    for (const auto& [key, variable] : REPLAY_NAMES) {
        std::string value = GetVarText(variable);
        SerializeTreeString(tree, key, value);
    }

    if (!pScenarioSnapshot)
        pScenarioSnapshot = DuplicateTracker();
    if (tree->StartChunk("ScenarioTracker") == 1) {
        IObjectFactory* factory = Factory();
        int classID =
            factory != nullptr && pScenarioSnapshot ? factory->GetObjectTypeID(pScenarioSnapshot) : -1;
        SerializeChunk(tree, "ClassTypeID", classID);
        if (pScenarioSnapshot)
            pScenarioSnapshot->SerializeTree(tree);
        tree->FinishChunk();
    }

    if (tree->StartContainerChunk("Players")) {
        CRefPtr<IPlayerScenarioInfoIterator> players =
            pScenarioSnapshot ? pScenarioSnapshot->CreatePlayersIterator() : nullptr;
        int item = 0;
        for (; players && !players->IsEnd(); players->Next()) {
            int side = players->GetInfo()->GetSide();
            if (side == NEUTRAL_SIDE || !tree->StartContainerElement(item++))
                continue;
            int logicID = players->GetID();
            SerializeChunk(tree, "LogicID", logicID);
            SerializeChunk(tree, "Side", side);
        }
        tree->FinishContainerChunk();
    }

    int multiplayer = GetGlobalVarInt("MultiplayerGame", 0) != 0 ? 1 : 0;
    SerializeChunk(tree, "Multiplayer", multiplayer);
    auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    SetVarText("Multiplayer.GameSpeed", FormatString("%d", timer != nullptr ? timer->GetSpeed() : 0));
    if (IGlobalVars* vars = GetGlobalVars())
        vars->SerializeByPrefix(tree, MULTIPLAYER_PREFIX);

    std::string modName = GetVarText("MOD.Name");
    std::string modVersion = GetVarText("MOD.Version");
    SerializeTreeString(tree, "MODName", modName);
    SerializeTreeString(tree, "MODVersion", modVersion);
}

void CCommandsHistory::StopPlayback() {
    if (bReplayActive) {
        if (auto* mainLoop = FindSingleton<IMainLoop>(SINGLETON_MAIN_LOOP))
            mainLoop->RestoreScenarioTracker();
    }
    bReplayActive = false;
    RemoveGlobalVar("History.Playing");
    RemoveGlobalVar("MultiplayerGame");
}

void CCommandsHistory::AddCommand(int segment, IAILogicCommand* command) {
    if (command != nullptr && command->IsRecorded())
        mRecorded[segment].emplace_back(command);
}

void CCommandsHistory::PlaySegment(int segment, ITransceiver* transceiver) {
    if (GetGlobalVarInt("HistoryClient", 0) != 0 || transceiver == nullptr)
        return;
    const auto found = mLoaded.find(segment);
    if (found == mLoaded.end())
        return;
    // The transceiver could change the map; the list is walked on a copy.
    const CTHeldOnce<IAILogicCommand> commands({found->second.begin(), found->second.end()});
    for (IAILogicCommand* command : commands.Entries())
        transceiver->AddCommand(command);
}

void CCommandsHistory::SetStartMapCheckSum(int checkSum) {
    if (!GetVarText("LoadHistoryFileName").empty() && checkSum != nStartMapCheckSum)
        ReportDifferentMaps();
    nStartMapCheckSum = checkSum;
}

int CCommandsHistory::GetPlayerLogicID(int player) {
    if (player < 0 || static_cast<size_t>(player) >= vPlayers.size())
        return -1;
    return vPlayers[static_cast<size_t>(player)].logicID;
}

int CCommandsHistory::GetPlayerSide(int player) {
    if (player < 0 || static_cast<size_t>(player) >= vPlayers.size())
        return -1;
    return vPlayers[static_cast<size_t>(player)].side;
}

int CCommandsHistory::Serialize(IStructureSaver* saver) {
    SerializeCommandMap(saver, CHUNK_RECORDED, mRecorded);
    SerializeCommandMap(saver, CHUNK_LOADED, mLoaded);
    SerializeChunk(saver, CHUNK_START_MAP_CHECKSUM, nStartMapCheckSum);
    SerializeObjectRef(saver, CHUNK_START_SEED, pStartSeed);
    SerializeChunk(saver, CHUNK_PLAYBACK_STARTED, bPlaybackStarted);
    SerializeObjectRef(saver, CHUNK_SCENARIO_SNAPSHOT, pScenarioSnapshot);
    if (saver->StartChunk(CHUNK_PLAYERS)) {
        if (saver->IsReading()) {
            // A damaged count is never trusted beyond the bytes stored.
            const std::string bytes = ReadCountedBytes(saver, sizeof(SPlayer));
            vPlayers.assign(bytes.size() / sizeof(SPlayer), SPlayer{});
            if (!vPlayers.empty())
                std::memcpy(vPlayers.data(), bytes.data(), vPlayers.size() * sizeof(SPlayer));
        } else {
            const std::string_view bytes(reinterpret_cast<const char*>(vPlayers.data()),
                                         vPlayers.size() * sizeof(SPlayer));
            WriteCountedBytes(saver, bytes, sizeof(SPlayer), EMPTY_BYTES_LEFT_OUT);
        }
        saver->FinishChunk();
    }
    nReserved1 = 0;
    nReserved2 = 0;
    SerializeChunk(saver, CHUNK_RESERVED_1, nReserved1);
    SerializeChunk(saver, CHUNK_RESERVED_2, nReserved2);
    return 0;
}
