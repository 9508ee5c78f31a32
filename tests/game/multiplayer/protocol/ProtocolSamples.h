#pragma once
// A game and a player of the staging room with every field set apart from
// its default, for the tests of the packets and server records and for the
// fuzz target's seeds.

#include "game/multiplayer/staging/GameCreationRecords.h"

// The map name is UTF-8, as the ANSI code page of the tests has it.
inline SMultiplayerGameInfo SampleGame() {
    SMultiplayerGameInfo game;
    game.gameName = L"Schlacht \U0001F600";
    game.mapName = "Karte\xC3\xA9";
    game.maxPlayers = 8;
    game.currentPlayers = 3;
    game.started = 0;
    game.passwordRequired = true;
    game.password = "secret";
    game.gameType = 1;
    game.settings = {10, 20, 30, 600, "Slow"};
    game.mapCheckSum = 0xDEADBEEF;
    game.resCheckSum = 0x80000001;
    game.modName = "Mod";
    game.modVersion = "2.1";
    return game;
}

inline SMultiplayerPlayerInfo SamplePlayer() {
    SMultiplayerPlayerInfo player;
    player.peer = 4;
    player.logicID = 3;
    player.side = 1;
    player.ready = true;
    player.ping = 0.125f;
    player.lastPingTime = 1234;
    player.progress = 42;
    player.name = L"J\u00FCrgen \U0001F600";
    player.state = PLAYER_SLOT_JOINED;
    return player;
}
