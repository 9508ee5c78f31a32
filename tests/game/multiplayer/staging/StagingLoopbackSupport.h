#pragma once
// The staging room's runs over a transport: a map of four players on two
// parties written into a data folder, the game a host offers on it, the name
// the options give this machine's player, and the rooms' queued messages
// read as their identifiers.

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "game/multiplayer/messages/StagingMessages.h"
#include "game/multiplayer/staging/ClientGameCreation.h"
#include "game/multiplayer/staging/ServerGameCreation.h"
#include "kavio/IGlobalVars.h"
#include "tests/game/multiplayer/transfer/MapTransferTestSupport.h"

constexpr const char* ROOM_MAP_NAME = "Alpha";
constexpr int ROOM_NET_VERSION = 1;
// The room map's sides, Random last.
constexpr int ROOM_SIDE_ALLIES = 0;
constexpr int ROOM_SIDE_AXIS = 1;
constexpr int ROOM_SIDE_COUNT = 3;

// Writes the map "maps\Alpha" of four players, Allies and Axis in turn, into
// the folder, which must be the main storage's; its quick information, or
// nothing when the writer failed.
inline std::optional<SQuickLoadMapInfo> WriteRoomMap(const CDataFolder& folder) {
    CMapInfo map;
    map.GameType = 1;
    const char* const parties[] = {"Allies", "Axis", "Allies", "Axis"};
    // A new map already lists the default sides' creations.
    map.UnitCreations.Resize(std::size(parties));
    for (size_t i = 0; i < std::size(parties); ++i)
        map.UnitCreations.Units[i].PartyName = parties[i];
    // One more entry than players, as the maps have.
    map.Diplomacies = {0, 1, 0, 1, 2};
    SQuickLoadMapInfo quick;
    quick.FillFromMapInfo(map);
    const std::string path = (folder.Root() / MAPS_FOLDER / ROOM_MAP_NAME).string();
    if (!SaveMapFile(CDataFolder::Backslashes(path), true, map, quick))
        return std::nullopt;
    return quick;
}

// The game a host creates on the room map.
inline SMultiplayerGameInfo RoomGame() {
    SMultiplayerGameInfo game;
    game.gameName = L"Evening";
    game.mapName = ROOM_MAP_NAME;
    game.maxPlayers = 16;
    game.gameType = 1;
    game.settings = {5, 50, 30, 600, "Normal"};
    return game;
}

// The player name of the options for the object's life; at the end it is
// removed, with the game that a start stores in the global variables.
class CPlayerNameOption {
public:
    explicit CPlayerNameOption(const char* name) { Set(name); }
    ~CPlayerNameOption() {
        Vars()->RemoveVar(NAME_VARIABLE);
        Vars()->RemoveVarsByPrefix("Multiplayer.");
    }
    CPlayerNameOption(const CPlayerNameOption&) = delete;
    CPlayerNameOption& operator=(const CPlayerNameOption&) = delete;

    void Set(const char* name) { Vars()->SetVar(NAME_VARIABLE, name); }

private:
    static constexpr const char* NAME_VARIABLE = "Options.Multiplayer.PlayerName";
    static IGlobalVars* Vars() { return FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS); }
};

// The identifiers of the room's queued messages, taken out.
inline std::vector<int> TakeMessageIDs(IGameCreation* room) {
    std::vector<int> ids;
    while (IMultiplayerMessage* message = room->GetNextMessage())
        ids.push_back(message->GetMessageID());
    return ids;
}

inline bool Holds(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
