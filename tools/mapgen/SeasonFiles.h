#pragma once
// The files of the first season's terrain-set folder that a generated map
// is drawn with: the tileset and crosset descriptions and the tileset's
// texture, the road level parameters "RoadLevel" with their profile, the
// minimap parameters, and the field sets' height profile.

#include <string>

// The number of tiles (and terrain types, one tile each) of the tileset.
constexpr int RANDOM_MAP_TILES = 4;
// The height profile of the field sets, without ".tga".
constexpr const char* FIELD_PROFILE = "random\\hill";

// False on the first file that cannot be written.
bool WriteSeasonFiles(const std::string& folder);
