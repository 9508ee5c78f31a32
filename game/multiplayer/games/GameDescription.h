#pragma once
// The description of a game the player hosts, from the screens' create-game
// record and the program's settings: the server name, the player limit, the
// MOD.

#include "game/multiplayer/messages/CommandRecords.h"

SMultiplayerGameInfo MakeGameDescription(const SCreateGameFields& create);
