/*
 * Saves and loads a game through the main loop's serialization, with a header in front of the
 * state. For a save, BuildSave puts the header, a random mission's record and seed, and the game
 * state into one memory stream, and only a finished stream goes on to replace the file. A load
 * reads the same parts in the same order and pops the running screens only after the saver is
 * found to hold a game. Settings come from global variables, and the singletons are looked up at
 * the moment of use, since any of them may be absent.
 */
#include "game/shell/saves/SavedGames.h"

#include "base/FileReplacement.h"
#include "base/GlobalVar.h"
#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "base/StreamRangeAdaptor.h"
#include "base/StringFormat.h"
#include "base/WideText.h"
#include "game/multiplayer/ICommandsHistory.h"
#include "game/scenario/IScenarioTracker.h"
#include "game/scenario/IUserProfile.h"
#include "game/shell/IMainLoop.h"
#include "game/shell/IText.h"
#include "game/shell/ITextManager.h"
#include "game/shell/commands/ICSendCommand.h"
#include "game/shell/commands/ModFolder.h"
#include "game/shell/mainloop/SavedGameState.h"
#include "game/shell/progress/ProgressScreen.h"
#include "game/shell/saves/SaveGameHeader.h"
#include "kavio/IConsoleBuffer.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IGlobalVars.h"
#include "kavio/IRandomGenSeed.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/IStructureSaver.h"

namespace {

constexpr int CONSOLE_CHANNEL = 4;
constexpr uint32_t COLOR_DONE = 0xFF00FF00;
constexpr uint32_t COLOR_FAILED = 0xFFFF0000;

constexpr char DEFAULT_TITLE[] = "UNKNOWN Title";
constexpr char DEFAULT_CHAPTER[] = "UNKNOWN Chapter";
constexpr char DEFAULT_MISSION[] = "UNKNOWN Mission";

// After a load the scene and the cursor take the screen size again.
constexpr char SCREEN_CHANGED_COMMAND[] = "1048595";

// Null stands for a missing variable registry too, so callers treat both cases as "not set".
const char* GetVar(const char* name) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    return vars != nullptr ? vars->GetVar(name) : nullptr;
}

// The fallback stands in only for null; a variable that is set but empty keeps its empty value.
std::string GetVarOr(const char* name, const char* fallback) {
    const char* value = GetVar(name);
    return value != nullptr ? value : fallback;
}

void WriteLine(const char* line, uint32_t color) {
    if (auto* console = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER))
        console->Write(CONSOLE_CHANNEL, line, color, false);
}

// The text of the key, a blank and the file name; nothing when the texts
// lack the key.
void ReportDone(const char* key, const std::string& fileName) {
    auto* texts = FindSingleton<ITextManager>(SINGLETON_TEXT_MANAGER);
    IText* text = texts != nullptr ? texts->GetString(key) : nullptr;
    auto* console = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER);
    if (text == nullptr || console == nullptr)
        return;
    std::wstring name;
    ToUnicode(name, fileName);
    const std::wstring line = std::wstring(text->GetText()) + L" " + name;
    console->WriteW(CONSOLE_CHANNEL, line.c_str(), COLOR_DONE, false);
}

// Covers a refused name and a folder that does not open as well as a failed write.
void ReportSaveFailed(const std::string& fileName) {
    WriteLine(FormatString("Can't save file \"%s\" - the old file is kept", fileName.c_str()).c_str(),
              COLOR_FAILED);
}

std::string SavesFolder(IMainLoop* mainLoop) {
    // Without a profile the MOD name is empty, which leads to the plain saves folder.
    auto* profile = FindSingleton<IUserProfile>(SINGLETON_USER_PROFILE);
    return GetSavesFolder(mainLoop->GetGameFolder(), profile != nullptr ? profile->GetMOD().c_str() : "");
}

// The whole file of a save in a memory stream of `storage`; null when any
// part could not be written.
CRefPtr<IDataStream> BuildSave(IMainLoop* mainLoop, IDataStorage* storage) {
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    // Opened for reading as well, because the caller passes this same stream on as the source of
    // the file's bytes.
    CRefPtr<IDataStream> file = storage->CreateStream("save", STREAM_ACCESS_READ | STREAM_ACCESS_WRITE);
    if (file == nullptr)
        return nullptr;
    SSaveGameHeader header;
    ToUnicode(header.title, DEFAULT_TITLE);
    header.chapter = GetVarOr("Chapter.Current.Name", DEFAULT_CHAPTER);
    header.mission = GetVarOr("Mission.Current.Name", DEFAULT_MISSION);
    // This flag decides the layout of the file: when it is set, the record and the seed must
    // follow the header, since LoadGame goes by it. For a mission named "m1" the variable asked is
    // "Mission.m1.Random".
    header.random = GetVar("AreWeInMission") != nullptr &&
                    GetGlobalVarInt(("Mission." + header.mission + ".Random").c_str(), 0) != 0;
    if (!WriteSaveGameHeader(file, header))
        return nullptr;
    if (header.random) {
        auto* tracker = FindSingleton<IScenarioTracker>(SINGLETON_SCENARIO_TRACKER);
        SRandomMissionInfo info;
        // Stays null when there is no tracker, and the seed test below then gives up the whole
        // save.
        IRandomGenSeed* given = nullptr;
        if (tracker != nullptr)
            tracker->GetRandomMissionInfo(header.mission.c_str(), &info, &given);
        // The reference the tracker handed over is now the holder's.
        CRefPtr<IRandomGenSeed> seed = given;
        if (given != nullptr)
            given->Release(REF_ORDINARY, REF_MASK_ORDINARY);
        // Without its seed the random mission could not be read back.
        if (seed == nullptr || !WriteRandomMissionInfo(file, info) || !seed->SaveToStream(file))
            return nullptr;
    }
    {
        // The saver has a scope of its own, so it lets go of the stream before the stream is
        // returned to be copied.
        CRefPtr<IStructureSaver> saver = sls->CreateStructureSaver(file, SSM_WRITE, nullptr);
        if (saver == nullptr)
            return nullptr;
        mainLoop->SerializeGame(saver, nullptr);
    }
    return file;
}

// Said on the debugger too: a load refused at start has no console to show.
void ReportDamaged(const std::string& fileName) {
    const std::string line = FormatString("Damaged save file \"%s\" - skipping...", fileName.c_str());
    WriteLine(line.c_str(), COLOR_FAILED);
    DebugTrace("%s\n", line.c_str());
}

// Takes every screen off the stack; stops should a pop leave the top in place.
void PopAllScreens(IMainLoop* mainLoop) {
    while (IInterface* top = mainLoop->GetTopInterface()) {
        mainLoop->PopInterface();
        // Comparing the top before and after the pop keeps the loop from running forever on a
        // screen that stays.
        if (mainLoop->GetTopInterface() == top)
            break;
    }
}

}  // namespace

std::string GetSavesFolder(const char* gameFolder, const char* modFolder) {
    // The folder is joined as it stands, so it must already end in a backslash: "C:\Game\" gives
    // "C:\Game\saves\". Null counts as empty and leaves a path relative to the current folder.
    const std::string folder = gameFolder != nullptr ? gameFolder : "";
    const std::string mod = PlainModFolder(modFolder != nullptr ? modFolder : "");
    return mod.empty() ? folder + "saves\\" : folder + "mods\\" + mod + "\\saves\\";
}

bool IsBareFileName(const std::string& name) {
    // Keeps the file directly inside the saves folder: "..\a.sav" and "c:a.sav" are refused for
    // their separator or colon, while "a..b.sav" passes, since dots matter only when they are the
    // whole name.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string::npos;
}

void SaveGame(IMainLoop* mainLoop, const std::string& fileName, bool force) {
    // Stands before the refusals below, so the commands history is saved even when the game itself
    // is not.
    if (GetVar("SaveHistoryFileName") != nullptr) {
        if (auto* history = FindSingleton<ICommandsHistory>(SINGLETON_COMMANDS_HISTORY))
            history->Save("");
    }
    if (GetGlobalVarInt("MultiplayerGame", 0) != 0)
        return;
    // Force lifts only this rule; the multiplayer refusal above holds for forced saves too.
    if (!force && GetGlobalVarInt("AreWeInMission", 0) != 0 &&
        GetGlobalVarInt("Options.MissionSave.Disabled", 0) != 0)
        return;
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    // A name that is not bare never reaches the storage system; the folder stays null and takes
    // the same failure path as one that does not open.
    CRefPtr<IDataStorage> folder =
        IsBareFileName(fileName)
            ? sls->OpenStorage(SavesFolder(mainLoop).c_str(), STREAM_ACCESS_WRITE, STORAGE_TYPE_FOLDER)
            : nullptr;
    if (folder == nullptr) {
        ReportSaveFailed(fileName);
        return;
    }
    // Done only once the folder is open, so a save refused before this point leaves the resources
    // alone.
    mainLoop->ClearResources(false);
    CRefPtr<IDataStorage> memory = sls->CreateStorage("", STREAM_ACCESS_WRITE, STORAGE_TYPE_MEMORY);
    CRefPtr<IDataStream> bytes = memory != nullptr ? BuildSave(mainLoop, memory) : nullptr;
    // The null test comes first, so the file on disk is touched only with a finished save in hand.
    if (bytes == nullptr || !ReplaceFileWhole(folder, fileName, bytes)) {
        ReportSaveFailed(fileName);
        return;
    }
    ReportDone("game_saved", fileName);
}

void LoadGame(IMainLoop* mainLoop, const std::string& fileName) {
    if (GetGlobalVarInt("MultiplayerGame", 0) != 0)
        return;
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    CRefPtr<IDataStorage> folder =
        IsBareFileName(fileName)
            ? sls->CreateStorage(SavesFolder(mainLoop).c_str(), STREAM_ACCESS_READ, STORAGE_TYPE_FOLDER)
            : nullptr;
    CRefPtr<IDataStream> file =
        folder != nullptr ? folder->OpenStream(fileName.c_str(), STREAM_ACCESS_READ) : nullptr;
    if (file == nullptr) {
        WriteLine(FormatString("Can't find file \"%s\" to load - skipping...", fileName.c_str()).c_str(),
                  COLOR_FAILED);
        return;
    }
    // Zeroed first, so a file shorter than four bytes gives defined values; the count test below
    // then treats it as having no header.
    uint8_t magic[4] = {};
    const int got = file->Read(magic, sizeof magic);
    // Put together lowest byte first, to match the writer: 51 34 53 00 reads as 0x00533451.
    const uint32_t value = static_cast<uint32_t>(magic[0]) | static_cast<uint32_t>(magic[1]) << 8 |
                           static_cast<uint32_t>(magic[2]) << 16 | static_cast<uint32_t>(magic[3]) << 24;
    const bool hasHeader = got == sizeof magic && value == SAVE_GAME_MAGIC;
    // Without a header the state is the whole file; with one, this is replaced below by the part
    // behind the header.
    CRefPtr<IDataStream> state = file;
    if (hasHeader) {
        SSaveGameHeader header;
        if (!ReadSaveGameHeader(file, &header)) {
            ReportDamaged(fileName);
            return;
        }
        // Only an exact match passes, so version 3 is refused as much as version 5. The test comes
        // before the random mission's record, so nothing further is read from a file of another
        // version.
        if (header.version != SAVE_GAME_VERSION) {
            WriteLine(FormatString("Invalid save file \"%s\" of version %d (current version = %d)",
                                   fileName.c_str(), header.version, SAVE_GAME_VERSION)
                          .c_str(),
                      COLOR_FAILED);
            return;
        }
        // The random mission's record and seed are read before anything of
        // the running game changes, so that a damaged file changes nothing.
        if (header.random) {
            SRandomMissionInfo info;
            CRefPtr<IRandomGenSeed> seed = CreateCommonObject<IRandomGenSeed>(CLASS_ID_RANDOM_GEN_SEED);
            // The record comes first and the seed second, as BuildSave wrote them; the seed's read
            // also leaves the stream at the start of the game state.
            if (!ReadRandomMissionInfo(file, &info) || seed == nullptr || !seed->LoadFromStream(file)) {
                ReportDamaged(fileName);
                return;
            }
            if (auto* tracker = FindSingleton<IScenarioTracker>(SINGLETON_SCENARIO_TRACKER))
                tracker->RestoreRandomMissionMap(header.mission.c_str(), info, seed);
        }
        // The stream now stands behind the header and, for a random mission, behind its record and
        // seed; what remains is the game state.
        state = new CStreamRangeAdaptor(file, file->GetPos(), file->GetSize(), fileName.c_str(), nullptr);
    } else {
        // Steps back by the count really read: a file of 2 bytes goes back 2, not 4, and the state
        // starts at the first byte again.
        file->Seek(-got, SEEK_ORIGIN_CURRENT);
    }
    // The progress screen is optional: when it cannot be created, a null hook is passed on and the
    // load goes ahead without it.
    CRefPtr<IMovieProgressHook> progress = CreateCommonObject<IMovieProgressHook>(CLASS_ID_PROGRESS_SCREEN);
    if (progress != nullptr)
        progress->Start(PROGRESS_STAGE_LOAD);
    bool loaded = false;
    {
        // The saver reads the whole file when it is made: the running
        // screens go only once it is known to hold a game.
        CRefPtr<IStructureSaver> saver = sls->CreateStructureSaver(state, SSM_READ, progress);
        if (HoldsGameState(saver)) {
            // A state without a header is loaded with the screen stack left as it is.
            if (hasHeader)
                PopAllScreens(mainLoop);
            mainLoop->SerializeGame(saver, progress);
            loaded = true;
        }
    }
    // Comes before the outcome is tested, so the progress screen is stopped after a refused state
    // as well.
    if (progress != nullptr)
        progress->Stop();
    if (!loaded) {
        ReportDamaged(fileName);
        return;
    }
    // Asked for only after the state has been read, so a refused file raises no load counter. A
    // game with no mission GUID is not counted either.
    auto* tracker = FindSingleton<IScenarioTracker>(SINGLETON_SCENARIO_TRACKER);
    auto* profile = FindSingleton<IUserProfile>(SINGLETON_USER_PROFILE);
    if (tracker != nullptr && profile != nullptr && tracker->GetMissionGUID() != nullptr)
        profile->IncLoadCounter(*tracker->GetMissionGUID());
    ReportDone("game_loaded", fileName);
    // These come last, so every refusal above leaves message processing as it was and sends no
    // screen command.
    mainLoop->EnableMessageProcessing(true);
    mainLoop->Command(CLASS_ID_IC_SEND_COMMAND, SCREEN_CHANGED_COMMAND);
}
