#pragma once
// How a staging room finds its map in the data folder (the main storage,
// singleton 0) and the two files that travel with it. The map is
// "maps\<map name>" with ".cvm" or ".xml", whichever LoadMapInfo takes; its
// script lies in the map's folder under the last component of the map's
// script name with ".lua"; its text file is the map's file with "txt" for its
// extension. The host names the files it sends by these rules, and a client
// accepts a file only under the name the same rules give on its side.

#include <string>

// The map files' header publishes the quick map information with them.
#include "game/map/files/MapFiles.h"
#include "game/map/info/MapInfo.h"
#include "game/multiplayer/staging/GameCreationRecords.h"

class CCommonGameCreationInfo;

constexpr const char* MAPS_FOLDER = "maps";
constexpr const char* SCRIPT_EXTENSION = ".lua";

// A map name that names a file in the maps folder and nowhere else: not
// empty, without "\", "/" or ":" and other than "." and "..".
bool IsPlainMapName(const std::string& mapName);

// The map's script file beside `mapFile`; empty when `scripts` is.
std::string GetMapScriptFileName(const std::string& mapFile, const std::string& scripts);
// `mapFile` with "txt" for the last three characters of its extension.
std::string GetMapTextFileName(const std::string& mapFile);

// Loads the map named by the game's map name into `map` and fills the
// transfer's three file names from it. False, with nothing changed, when the
// name is not plain or the map does not load.
bool LoadGameMap(const std::string& mapName, CMapInfo* map, SMapTransferData* transfer);

// The staging room's load of its map: the quick information into `quick`
// when it is given, the checksums into the game when `checkSums` holds, the
// transfer's file names, and the sides of `sides` rebuilt from `quick` when
// it is given. False when the map does not load or its checksums cannot be
// computed, whatever the reason (out of memory included), which goes to the
// debugger output: the checksums, the file names and the sides are then
// kept.
bool LoadGameMapInfo(SMultiplayerGameInfo* game, SQuickLoadMapInfo* quick, SMapTransferData* transfer,
                     bool checkSums, CCommonGameCreationInfo* sides);
