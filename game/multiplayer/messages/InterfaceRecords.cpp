/*
 * Passes the staging room's configuration and a server's description to a structure saver, one
 * numbered chunk per field, and builds the entry that marks a server as gone. The chunk number
 * alone ties a stored value to its field, so the constants are part of the saved format. The
 * removed entry is an ordinary server record, so it serializes through the same method as a live
 * one.
 */
#include "game/multiplayer/messages/InterfaceRecords.h"

#include "kavio/serial/ValueForms.h"

namespace {

// Numbers need to be unique only within one record, which is why both sets start at 1.
constexpr ChunkID CHUNK_CONFIGURE_IS_HOST = 1;
constexpr ChunkID CHUNK_CONFIGURE_MAP_NAME = 2;
constexpr ChunkID CHUNK_CONFIGURE_GAME_NAME = 3;
constexpr ChunkID CHUNK_CONFIGURE_MAX_PLAYERS = 4;
constexpr ChunkID CHUNK_CONFIGURE_OWN_SLOT = 5;
constexpr ChunkID CHUNK_CONFIGURE_SETTINGS = 6;

constexpr ChunkID CHUNK_SERVER_ID = 1;
constexpr ChunkID CHUNK_SERVER_GAME_NAME = 2;
constexpr ChunkID CHUNK_SERVER_MAP_NAME = 3;
constexpr ChunkID CHUNK_SERVER_CURRENT_PLAYERS = 4;
constexpr ChunkID CHUNK_SERVER_MAX_PLAYERS = 5;
constexpr ChunkID CHUNK_SERVER_PASSWORD_REQUIRED = 6;
constexpr ChunkID CHUNK_SERVER_OPEN = 7;
constexpr ChunkID CHUNK_SERVER_PING = 8;
constexpr ChunkID CHUNK_SERVER_GAME_TYPE = 9;
// The numbering skips 10 to 13 and 15; closing the gaps would make existing saves read into the
// wrong fields.
constexpr ChunkID CHUNK_SERVER_SETTINGS = 14;
constexpr ChunkID CHUNK_SERVER_MOD_NAME = 16;
constexpr ChunkID CHUNK_SERVER_MOD_VERSION = 17;
constexpr ChunkID CHUNK_SERVER_FLAG = 18;

// The game type a removed server's entry shows: none of the real ones.
constexpr int REMOVED_SERVER_GAME_TYPE = 4;

}  // namespace

int SUIStagingRoomConfigure::Serialize(IStructureSaver* saver) {
    SerializeChunk(saver, CHUNK_CONFIGURE_IS_HOST, isHost);
    SerializeChunk(saver, CHUNK_CONFIGURE_MAP_NAME, mapName);
    SerializeChunk(saver, CHUNK_CONFIGURE_GAME_NAME, gameName);
    SerializeChunk(saver, CHUNK_CONFIGURE_MAX_PLAYERS, maxPlayers);
    SerializeChunk(saver, CHUNK_CONFIGURE_OWN_SLOT, ownSlot);
    SerializeChunk(saver, CHUNK_CONFIGURE_SETTINGS, settings);
    return 0;
}

int SUIServerInfo::Serialize(IStructureSaver* saver) {
    // The field's int16_t type sets this chunk's two-byte size, so widening it changes the format.
    SerializeChunk(saver, CHUNK_SERVER_ID, serverID);
    SerializeChunk(saver, CHUNK_SERVER_GAME_NAME, gameName);
    SerializeChunk(saver, CHUNK_SERVER_MAP_NAME, mapName);
    SerializeChunk(saver, CHUNK_SERVER_CURRENT_PLAYERS, currentPlayers);
    SerializeChunk(saver, CHUNK_SERVER_MAX_PLAYERS, maxPlayers);
    SerializeChunk(saver, CHUNK_SERVER_PASSWORD_REQUIRED, passwordRequired);
    SerializeChunk(saver, CHUNK_SERVER_OPEN, open);
    SerializeChunk(saver, CHUNK_SERVER_PING, ping);
    SerializeChunk(saver, CHUNK_SERVER_GAME_TYPE, gameType);
    SerializeChunk(saver, CHUNK_SERVER_SETTINGS, settings);
    SerializeChunk(saver, CHUNK_SERVER_MOD_NAME, modName);
    SerializeChunk(saver, CHUNK_SERVER_MOD_VERSION, modVersion);
    SerializeChunk(saver, CHUNK_SERVER_FLAG, flag);
    return 0;
}

// Names, MOD strings and settings keep their defaults; the returned reference keeps the record
// from being cleared.
CRefPtr<SUIServerInfo> MakeRemovedServerInfo(int16_t serverID) {
    CRefPtr<SUIServerInfo> info = new SUIServerInfo;
    info->serverID = serverID;
    // A count of -1 cannot be mistaken for an empty server, whose count is 0.
    info->currentPlayers = -1;
    info->maxPlayers = -1;
    info->passwordRequired = false;
    info->open = false;
    info->ping = -1.0f;
    info->flag = true;
    info->gameType = REMOVED_SERVER_GAME_TYPE;
    return info;
}
