#pragma once
// The statistics record of each kind the database hands out by name.

#include "game/database/gamestats/BasicGameStats.h"

// A new, empty record of that kind (GAME_STATS_MISSION and the others of
// IObjectsDB.h); null for a kind that is none of them. The caller owns it.
SBasicGameStats* NewGameStats(int kind);
