#pragma once
// The stages of a random map creation, in the order they run. Each takes the
// build as the stages before it left it; false ends the creation.

#include <string>
#include <vector>

#include "game/mapgen/creation/RandomMapBuild.h"
#include "game/mapgen/fill/FillArea.h"

// Tells the debugger output why the creation ends without a map; false.
bool ReportMapFailure(const std::string& reason);

// Takes the seed, loads the template and merges the setting's fields into
// it, settles the output name, chooses the graph and the angle and creates
// the empty map, its sides swapped by a quarter turn.
bool CreateMapFromTemplate(SRandomMapBuild& build);
// Loads the tileset and crosset, copies the template's inheritance into the
// map, prepares the map polygons and the road level profile, and fills the
// whole map with the template's default field set.
bool FillDefaultField(SRandomMapBuild& build);
// Turns the nodes and start points, and places one patch of each node's
// container in its rectangle.
bool AddTemplatePatches(SRandomMapBuild& build);
bool PlaceUnits(SRandomMapBuild& build);
bool AddLinks(SRandomMapBuild& build);
bool FindAreas(SRandomMapBuild& build);
// Fills every area between the placed patches with a field set chosen by
// weight: tiles, objects and heights, the area's enclosed outlines left out.
bool FillAreas(SRandomMapBuild& build);
// The outlines FillAreas fills an area of the layout within: the area and
// the enclosed outlines inside it (its holes), each roughened and kept inside
// the map, in the order their draws are made. The region is empty when
// nothing of the area is left to fill.
struct SAreaOutlines {
    CPolygon region;
    std::vector<CPolygon> holes;
};
SAreaOutlines GetAreaOutlines(const SRandomMapBuild& build, const CPolygon& area);
bool UpdateMapTerrain(SRandomMapBuild& build);
// Puts every objective on the mission picture at the mean position of the
// objects that carry its anchor's script ID.
bool PlaceObjectives(SRandomMapBuild& build);
// Writes the minimap pictures, the map file, the seed file and the script;
// the map file and its seed are written even when the pictures failed.
bool SaveRandomMap(SRandomMapBuild& build);
