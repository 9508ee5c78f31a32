/*
 * Converts between the host's game record, the list entry and the network module's server record,
 * and decides whether a listed server has changed. Settings cross as a stream that
 * WriteGameSettings fills on one side and ReadGameSettings takes on the other, so those two must
 * agree on the form. Values that have no counterpart leave the target's field alone or fall back
 * to a default.
 */
#include "game/multiplayer/protocol/ServerEntry.h"

#include "base/KavioBinding.h"
#include "base/WideText.h"
#include "game/multiplayer/protocol/RecordForms.h"
#include "game/multiplayer/staging/StagingPacketCodes.h"

// Address, ping, port and identifier keep their defaults, so the port is 0 until the caller sets
// it. With both addresses null, two entries fresh from here compare equal whatever their games
// are.
SServerEntry MakeServerEntry(const SMultiplayerGameInfo& game) {
    SServerEntry entry;
    entry.started = game.started;
    entry.gameName = game.gameName;
    entry.mapName = game.mapName;
    entry.maxPlayers = game.maxPlayers;
    entry.currentPlayers = game.currentPlayers;
    entry.passwordRequired = game.passwordRequired;
    entry.gameType = game.gameType;
    entry.settings = game.settings;
    entry.modName = game.modName;
    entry.modVersion = game.modVersion;
    return entry;
}

bool ServerEntryToNetInfo(const SServerEntry& entry, SNetServerInfo* info) {
    // The trip is not lossless: a type 3 goes out as an empty text and comes back as 2, sabotage.
    info->gameType = entry.gameType == GAME_TYPE_FLAG_CONTROL ? GAME_TYPE_FLAG_CONTROL_TEXT
                     : entry.gameType == GAME_TYPE_SABOTAGE   ? GAME_TYPE_SABOTAGE_TEXT
                                                              : "";
    // Any other value leaves the state as the caller had it.
    if (entry.started == 0)
        info->state = NET_SERVER_STAGING;
    else if (entry.started == 1)
        info->state = NET_SERVER_RUNNING;
    info->currentPlayers = entry.currentPlayers;
    info->maxPlayers = entry.maxPlayers;
    info->port = entry.port;
    info->passwordRequired = entry.passwordRequired ? 1 : 0;
    info->gameName = entry.gameName;
    info->modName = entry.modName;
    info->modVersion = entry.modVersion;
    ToUnicode(info->mapName, entry.mapName);
    // The fields above are already filled when this fails, so a false return still leaves `info`
    // changed.
    info->settings = CreateCommonObject<IDataStream>(CLASS_ID_PACKET_STREAM);
    if (info->settings == nullptr)
        return false;
    CStreamAccessor accessor(info->settings);
    WriteGameSettings(accessor, entry.settings);
    return true;
}

void NetInfoToServerEntry(const SNetServerInfo& info, SServerEntry* entry) {
    if (info.state == NET_SERVER_RUNNING)
        entry->started = 1;
    else if (info.state == NET_SERVER_STAGING)
        entry->started = 0;
    entry->gameType =
        info.gameType == GAME_TYPE_FLAG_CONTROL_TEXT ? GAME_TYPE_FLAG_CONTROL : GAME_TYPE_SABOTAGE;
    entry->currentPlayers = info.currentPlayers;
    entry->maxPlayers = info.maxPlayers;
    entry->port = info.port;
    entry->passwordRequired = info.passwordRequired != 0;
    entry->gameName = info.gameName;
    entry->modName = info.modName;
    entry->modVersion = info.modVersion;
    ToMBCS(entry->mapName, info.mapName);
    if (info.settings == nullptr)
        return;
    // The writer leaves the position at the end of the settings, so a read without the rewind
    // would find nothing.
    info.settings->Seek(0, SEEK_ORIGIN_BASE);
    CStreamAccessor accessor(info.settings);
    ReadGameSettings(accessor, &entry->settings);
}

bool operator==(const SServerEntry& left, const SServerEntry& right) {
    if (left.address == nullptr && right.address == nullptr)
        return true;
    // Compared by value, because a refresh pass makes a new address object for a server it already
    // knows.
    if (left.address == nullptr || right.address == nullptr || !left.address->Equals(right.address))
        return false;
    const SGameSettings& a = left.settings;
    const SGameSettings& b = right.settings;
    // The ping counts too, as an exact float, so a move from 40 to 41 alone makes a listed server
    // count as changed.
    return left.started == right.started && left.gameName == right.gameName &&
           left.maxPlayers == right.maxPlayers && left.currentPlayers == right.currentPlayers &&
           left.ping == right.ping && left.passwordRequired == right.passwordRequired &&
           left.modName == right.modName && left.modVersion == right.modVersion &&
           a.flagScoreLimit == b.flagScoreLimit && a.killScoreLimit == b.killScoreLimit &&
           a.timeToCapture == b.timeToCapture && a.timeLimit == b.timeLimit && a.gameSpeed == b.gameSpeed;
}
