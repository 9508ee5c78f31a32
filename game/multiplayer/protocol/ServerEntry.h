#pragma once
// The description of a hosted game in a servers list, and its conversions:
// the host builds one from its game to announce it, and hands it to the
// network module as an SNetServerInfo; the servers list turns each browsed
// SNetServerInfo back into one and compares it with what it lists.

#include <string>

#include "base/RefCount.h"
#include "game/multiplayer/staging/GameCreationRecords.h"
#include "outside/network/INetAddress.h"
#include "outside/network/INetDriver.h"

// The game-type texts of the announcement; another type goes out without one.
constexpr const char* GAME_TYPE_FLAG_CONTROL_TEXT = "Flag control";
constexpr const char* GAME_TYPE_SABOTAGE_TEXT = "Sabotage";
constexpr int GAME_TYPE_FLAG_CONTROL = 1;
constexpr int GAME_TYPE_SABOTAGE = 2;

// The announced states of a game.
constexpr int NET_SERVER_STAGING = 3;
constexpr int NET_SERVER_RUNNING = 2;

struct SServerEntry {
    // 1 once the game runs.
    int started = 0;
    std::wstring gameName;
    std::string mapName;
    int maxPlayers = 0;
    int currentPlayers = 0;
    // The servers list fills the ping, address, port and identifier, and
    // keeps the alive flag.
    float ping = 0.0f;
    CRefPtr<INetAddress> address;
    int port = 0;
    bool passwordRequired = false;
    uint16_t serverID = 0;
    bool alive = false;
    int gameType = 0;
    SGameSettings settings;
    std::string modName;
    std::string modVersion;
};

// The host's description of its game.
SServerEntry MakeServerEntry(const SMultiplayerGameInfo& game);
// Replaces the settings stream of `info` by a new packet stream that holds
// the settings; false, with no settings stream, when none could be
// made.
bool ServerEntryToNetInfo(const SServerEntry& entry, SNetServerInfo* info);
// Reads the settings from the start of the settings stream; they stay as
// they were when the stream is missing or does not hold them whole. A state
// other than running or staging leaves started as it was.
void NetInfoToServerEntry(const SNetServerInfo& info, SServerEntry* entry);

// Whether a listed game is unchanged: two entries without an address are
// equal; otherwise both addresses must be equal and so must every field but
// the map name, the game type, the port, the identifier and the alive flag.
bool operator==(const SServerEntry& left, const SServerEntry& right);
