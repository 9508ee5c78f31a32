#pragma once
// The records a staging room keeps in step between the host and its clients:
// the announced game, its settings, the players' slots and the sides of the
// map, with the map files the host sends to clients that lack them.

#include <cstdint>
#include <string>
#include <vector>

#include "kavio/IStructureSaver.h"

// Player slots 0 to 15 (the host is slot 0); a client keeps its own settings
// in the entry after them until the host gives it a slot.
constexpr int MAX_PLAYER_SLOTS = 16;
constexpr int CLIENT_TEMPLATE_SLOT = 16;

inline bool IsPlayerSlot(int slot) { return slot >= 0 && slot < MAX_PLAYER_SLOTS; }

// The side entry of players who leave the choice to the start; it always
// ends the side list.
constexpr int RANDOM_SIDE_CAPACITY = 100000;
constexpr const char* RANDOM_SIDE_NAME = "Random";
// A client that knows no map yet lists three Random entries.
constexpr int CLIENT_RANDOM_SIDE = 2;
// A player's progress once it holds the map files: the download's end, or
// never one.
constexpr uint8_t MAP_RECEIVED = 100;

// The game-speed names; any other name is normal speed.
constexpr const char* SPEED_VERY_FAST = "VeryFast";
constexpr const char* SPEED_FAST = "Fast";
constexpr const char* SPEED_SLOW = "Slow";
constexpr const char* SPEED_VERY_SLOW = "VerySlow";

enum EPlayerSlotState {
    PLAYER_SLOT_FREE = 0,
    // A client has the slot but has not finished joining.
    PLAYER_SLOT_CONNECTED = 1,
    PLAYER_SLOT_JOINED = 2,
};

struct SGameSettings {
    int flagScoreLimit = 0;
    int killScoreLimit = 0;
    int timeToCapture = 0;
    int timeLimit = 0;
    std::string gameSpeed;

    // Chunks 1 to 4 the numbers in order, 5 the speed name.
    void Serialize(IStructureSaver* saver);
};

struct SMultiplayerGameInfo {
    std::wstring gameName;
    // Without folder and extension.
    std::string mapName;
    int maxPlayers = 0;
    // The host counts itself.
    int currentPlayers = 0;
    // 1 once the host has started the game.
    int started = 0;
    bool passwordRequired = false;
    std::string password;
    // 1 flag control, 2 sabotage.
    int gameType = 0;
    SGameSettings settings;
    uint32_t mapCheckSum = 0;
    uint32_t resCheckSum = 0;
    std::string modName;
    std::string modVersion;
    // False on a client while the map files are being transferred.
    bool mapLoaded = true;
};

struct SMultiplayerPlayerInfo {
    // The transport's peer of the player; -1 for the host's own slot.
    int peer = -1;
    // The slot index in the staging room, the map's player slot once started.
    int logicID = -1;
    // Index into the side list.
    int side = -1;
    bool ready = false;
    // -1 while unknown.
    float ping = -1.0f;
    // Real time, in milliseconds, of the last ping query.
    int lastPingTime = 0;
    // 0 to 100: the share of the map files received.
    uint8_t progress = MAP_RECEIVED;
    std::wstring name;
    int state = PLAYER_SLOT_FREE;
};

struct SSideInfo {
    // The map player slots of the side.
    int capacity = 0;
    std::string name;
};

// One file of the map package in its packed form.
struct SPackedFile {
    std::vector<uint8_t> bytes;
    int realSize = 0;
    std::string fileName;
};

// The map files the host sends, packed once per game at the first request.
struct SMapTransferData {
    bool packed = false;
    SPackedFile map;
    // No file name when the map has no script.
    SPackedFile script;
    // The text file travels unpacked.
    std::vector<uint8_t> textBytes;
    std::string textFileName;
};

// Scales the settings' times to the speed named in them, as both sides do at
// the start: a faster game gives more game time for the same real time.
void ScaleTimesToGameSpeed(SGameSettings* settings);
