#pragma once
// The wire forms of the staging room's records. A player's peer, last ping
// time and state, and a game's current players, started flag and map-loaded
// flag, stay on each machine.
//
// A reader changes its record only when the whole form was read; after a
// failure the accessor refuses every later read too.

#include "game/multiplayer/protocol/StreamAccessor.h"
#include "game/multiplayer/staging/GameCreationRecords.h"

void WriteGameSettings(CStreamAccessor& accessor, const SGameSettings& settings);
bool ReadGameSettings(CStreamAccessor& accessor, SGameSettings* settings);

void WritePlayerInfo(CStreamAccessor& accessor, const SMultiplayerPlayerInfo& player);
// The fields that are not sent take their defaults (peer -1, last ping time
// 0, state free).
bool ReadPlayerInfo(CStreamAccessor& accessor, SMultiplayerPlayerInfo* player);

void WriteGameInfo(CStreamAccessor& accessor, const SMultiplayerGameInfo& game);
// The fields that are not sent keep the values `game` had.
bool ReadGameInfo(CStreamAccessor& accessor, SMultiplayerGameInfo* game);
