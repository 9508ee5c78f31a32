#pragma once
// Placing a chapter's units on a generated map. The inserted patches carry
// placeholder units, objects whose description stands for a class of unit;
// the chapter's context holds per mission level a units table that says, per
// player and class, which units may stand there, with weights, and the
// level's unit creations. The table of the level replaces every placeholder
// of the map's Objects by a unit drawn through the objects database
// (singleton 1) and the random generator (singleton -3): one draw for every
// placeholder whose list has a positive total weight, none for the others.

#include <string>

#include "game/map/info/MapInfo.h"

// The context is the XML file `contextName` + ".xml" of the main storage.
// False, with the map unchanged, when the context does not load or `level`
// lies outside its Levels: no error, the map keeps the pieces' own units. A placeholder whose list has only
// zero weights is written to the debugger output and keeps its description unless it is bound (a ScriptID or
// a LinkID that the map refers to), when it takes the list's first name.
bool PlaceChapterUnits(CMapInfo& map, const std::string& contextName, int level);
