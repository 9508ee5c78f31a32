#pragma once
// A map of our own for the sample data, the map file tests, the benchmarks
// and the fuzz seeds: X by Y patches of flat, gently sloped ground with a
// road, a river, birches and crates of the sample database, a bridge, an
// entrenchment, script areas, start commands, a reserve position, a sound,
// reinforcement groups and the AI general's two sides.

#include "game/map/info/MapInfo.h"
#include "game/map/info/QuickLoadMapInfo.h"

CMapInfo MakeSampleMap(int patchesX, int patchesY);
// The map's quick-load description.
SQuickLoadMapInfo MakeSampleQuickLoad(const CMapInfo& map);
