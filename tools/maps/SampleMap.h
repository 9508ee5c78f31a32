#pragma once
// A map of our own for the sample data, the map file tests, the benchmarks
// and the fuzz seeds: X by Y patches of flat, gently sloped ground with a
// road, a river, birches and crates of the sample database, a bridge, an
// entrenchment, script areas, start commands, a reserve position, a sound,
// reinforcement groups and the AI general's two sides.

#include "game/map/info/MapInfo.h"
#include "game/map/info/QuickLoadMapInfo.h"

CMapInfo MakeSampleMap(int patchesX, int patchesY);
// The sample's ground and objects as a LAN game's map of LAN_MAP_PLAYERS
// players in two teams, without a script, so that a game on it carries the
// map file alone.
constexpr int LAN_MAP_PLAYERS = 4;
CMapInfo MakeLanMap(int patchesX, int patchesY);
// The map's quick-load description.
SQuickLoadMapInfo MakeSampleQuickLoad(const CMapInfo& map);
