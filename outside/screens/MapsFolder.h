#pragma once
// The folder of the data storage that keeps the maps, as the prefix of a
// map's name.

constexpr char MAPS_FOLDER[] = "maps\\";
