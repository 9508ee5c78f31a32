#pragma once
// A generator data set of our own: everything a random map is made from (a
// template with its script, a setting, a context, a graph, a container with
// its patch maps, field sets, road and river descriptions, the season's
// road level, terrain set and minimap parameters), written into a folder
// that is then mounted as the main data storage. The tests of the map
// creation, the sample data and the benchmark take it in the shapes below.
//
// Record names are storage names (backslashes, no extension); the season is
// the first one, so its files lie under SEASON_FOLDERS[0].

#include <string>

#include "game/mapgen/records/IntPoint.h"

// Patches of the map, and the grid of graph nodes that splits it into equal
// rectangles. A path through the nodes, row by row and back, joins each
// node to the next by a road link and a river link, so that every link
// finds free ends of its patches.
struct SRandomMapDataShape {
    SIntPoint patches;
    SIntPoint nodes;
};

// 2 by 2 patches, two nodes side by side.
SRandomMapDataShape MiniatureRandomMapShape();
// 8 by 8 patches, 3 by 3 nodes.
SRandomMapDataShape TypicalRandomMapShape();

constexpr const char* RANDOM_MAP_TEMPLATE = "random\\template";
constexpr const char* RANDOM_MAP_SETTING = "random\\setting";
constexpr const char* RANDOM_MAP_CONTEXT = "random\\context";
constexpr const char* RANDOM_MAP_GRAPH = "random\\graph";
constexpr const char* RANDOM_MAP_CONTAINER = "random\\container";
constexpr const char* RANDOM_MAP_SCRIPT = "random\\script";
constexpr int RANDOM_MAP_LEVELS = 2;
// The patch maps, one patch each: the first carries its road and river from
// its west border to its east border, the second from north to south.
constexpr const char* RANDOM_MAP_PATCH_WEST_EAST = "random\\patch_we";
constexpr const char* RANDOM_MAP_PATCH_NORTH_SOUTH = "random\\patch_ns";
constexpr const char* RANDOM_MAP_ROAD = "random\\road";
constexpr const char* RANDOM_MAP_RIVER = "random\\river";
// The template's field sets in its order; the first is its default field.
constexpr const char* RANDOM_MAP_MEADOW = "random\\meadow";
constexpr const char* RANDOM_MAP_WOOD = "random\\wood";

// Writes the set into `folder` (a folder name as the storages take it, with
// backslashes), creating folders as needed. False, with a message on
// stderr, when the shape cannot be laid out or a file cannot be written.
bool WriteRandomMapData(const std::string& folder, const SRandomMapDataShape& shape);
