#pragma once
// Reading the terrain-set descriptions a terrain update draws with: the
// description file is the name followed by ".xml" in the main data storage,
// its root "base" holding the description under the element given.

#include "game/map/terrainsets/CrossetDesc.h"
#include "game/map/terrainsets/TilesetDesc.h"

// True when the file opened and read, also when it has no such element (the
// description is then left as it was). False when there is no main storage,
// the file does not open or does not parse; the description may then be
// partly filled.
bool LoadTilesetDesc(const char* name, const char* element, STilesetDesc& desc);
bool LoadCrossetDesc(const char* name, const char* element, SCrossetDesc& desc);
