/*
 * Writes and reads settings, player and game records field by field through a CStreamAccessor. The
 * form has no field tags, so each reader must take the fields in exactly the order and width its
 * writer puts them; a change to one needs the same change to the other. Readers fill a local copy
 * and move it to the caller's record at the end.
 */
#include "game/multiplayer/protocol/RecordForms.h"

void WriteGameSettings(CStreamAccessor& accessor, const SGameSettings& settings) {
    accessor << static_cast<int32_t>(settings.flagScoreLimit) << static_cast<int32_t>(settings.killScoreLimit)
             << static_cast<int32_t>(settings.timeToCapture) << static_cast<int32_t>(settings.timeLimit);
    accessor.WriteString(settings.gameSpeed);
}

bool ReadGameSettings(CStreamAccessor& accessor, SGameSettings* settings) {
    SGameSettings read;
    accessor >> read.flagScoreLimit >> read.killScoreLimit >> read.timeToCapture >> read.timeLimit;
    // This one result covers the numbers above as well, since an accessor that has failed refuses
    // later reads.
    if (!accessor.ReadString(read.gameSpeed))
        return false;
    *settings = std::move(read);
    return true;
}

void WritePlayerInfo(CStreamAccessor& accessor, const SMultiplayerPlayerInfo& player) {
    // The casts fix the width on the wire at four bytes, whatever type the field has.
    accessor << static_cast<int32_t>(player.logicID) << static_cast<int32_t>(player.side);
    accessor.WriteByte(player.ready ? 1 : 0) << player.ping;
    accessor.WriteWString(player.name).WriteByte(player.progress);
}

bool ReadPlayerInfo(CStreamAccessor& accessor, SMultiplayerPlayerInfo* player) {
    // Starts from defaults, unlike ReadGameInfo, so nothing of the caller's old player survives a
    // successful read.
    SMultiplayerPlayerInfo read;
    accessor >> read.logicID >> read.side;
    accessor.ReadBool(read.ready) >> read.ping;
    accessor.ReadWString(read.name);
    accessor.ReadByte(read.progress);
    if (!accessor.IsComplete())
        return false;
    *player = std::move(read);
    return true;
}

void WriteGameInfo(CStreamAccessor& accessor, const SMultiplayerGameInfo& game) {
    accessor.WriteWString(game.gameName).WriteString(game.mapName)
        << static_cast<int32_t>(game.maxPlayers) << static_cast<int32_t>(game.gameType);
    WriteGameSettings(accessor, game.settings);
    accessor << game.mapCheckSum << game.resCheckSum;
    accessor.WriteByte(game.passwordRequired ? 1 : 0).WriteString(game.password);
    accessor.WriteString(game.modName).WriteString(game.modVersion);
}

bool ReadGameInfo(CStreamAccessor& accessor, SMultiplayerGameInfo* game) {
    // Starting from the caller's record is what preserves the unsent fields when the copy is moved
    // back.
    SMultiplayerGameInfo read = *game;
    accessor.ReadWString(read.gameName);
    accessor.ReadString(read.mapName);
    accessor >> read.maxPlayers >> read.gameType;
    // The result can be ignored because IsComplete below reports a failure here too.
    ReadGameSettings(accessor, &read.settings);
    accessor >> read.mapCheckSum >> read.resCheckSum;
    accessor.ReadBool(read.passwordRequired);
    accessor.ReadString(read.password);
    accessor.ReadString(read.modName);
    accessor.ReadString(read.modVersion);
    if (!accessor.IsComplete())
        return false;
    *game = std::move(read);
    return true;
}
