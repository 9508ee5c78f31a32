#pragma once
// The players of a multiplayer mission, from the "Multiplayer." variables the
// staging room (or a replay file) left: the transceiver's player records and
// mask, and the scenario tracker's players, absent replay players and neutral
// fillers included.

#include <cstdint>
#include <string>
#include <vector>

class IAILogic;

// The side of the neutral players that fill the player numbers nobody plays.
constexpr int NEUTRAL_SIDE = 2;

struct SMultiplayerPlayerRecord {
    std::wstring name;
    int side = -1;
    // The player number, 0 to 15.
    int logicID = -1;
    uint16_t lagSeconds = 0;
    int lagStartTime = 0;
};

struct SPlayerSetup {
    int ourPlayerID = -1;
    int playersInMap = -1;
    int gamingPlayers = 0;
    // Bit p set for every player number p in the game.
    uint16_t playerMask = 0;
    std::vector<SMultiplayerPlayerRecord> players;
};

// Reads the variables, tells the AI logic the number of players and the
// local player, and adds the tracker's players (singleton 0x10010064).
SPlayerSetup SetUpPlayers(IAILogic* ai);
