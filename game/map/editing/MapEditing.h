#pragma once
// The operations that build, reset and edit a map's data. They take the
// record's data part, so the record's own methods (CMapInfo::Create and the
// others) and the random map generator share them. None of them reports an
// error; on an empty list they do nothing.
//
// Objects refer to one another by LinkID: an object's own LinkID, its
// LinkWith, the sections of entrenchments, the spans of bridges, the units
// and target of start commands and the artillery and truck of reserve
// positions. Renumbering rewrites all of them through one table.

#include <set>
#include <string>

#include "game/map/info/MapInfo.h"

class IObjectsDB;

// Empties the map down to what FillMapInfoDefaults gives it. The chapter
// name, mission index, attacking side and map sounds keep their values.
void ClearMapInfo(SLoadMapInfo& map);
// A new map of size[0] by size[1] patches: every tile word 256 (tile 0,
// state 1), every height 0 and shade 0, the season's terrain-set names,
// and, with players > 0, that many diplomacies of 2. Sizes are taken in
// 0..MAX_MAP_PATCHES. Always true.
bool CreateMapInfo(SLoadMapInfo& map, const int size[2], int season, const std::string& seasonFolder,
                   int players, int gameType);
// The season a map is drawn with: `season`, except that season 0 with a
// folder other than the first season's (in any case) means 3.
int GetMapSeason(int season, const std::string& seasonFolder);

// Gives the objects, then the scenario objects, the LinkIDs 1, 2, 3 ... in
// order and rewrites every reference to the new numbers; a reference to no
// object becomes 0, and an object linked with nothing gets Intention true.
// Returns the next free LinkID.
int RenumberMapLinks(SLoadMapInfo& map);
// Every non-zero LinkID that something refers to (not the objects' own).
// Always true.
bool GetMapUsedLinkIDs(const SLoadMapInfo& map, std::set<int>& linkIDs);

// Replaces the FrameIndex of every entrenchment, bridge and fence object by
// the class code of its frame in the object's record, through the game
// database (singleton 1). Objects without a description, a record or a
// frame the record knows keep their FrameIndex; without a database nothing
// changes.
void ValidateMapFrameIndices(SLoadMapInfo& map);
void ValidateObjectFrameIndex(IObjectsDB* database, SMapObjectInfo& object);
// The reverse: every such object's FrameIndex, taken as a class code, picks
// a frame of that class with a running seed (17 for the first object, then
// the seed as the record leaves it plus 17 for each next one, acted on or
// not). FrameIndex -1 is left; a code the record does not know gives -1.
void ChooseMapFrameIndices(SLoadMapInfo& map);
void ChooseObjectFrameIndex(IObjectsDB* database, SMapObjectInfo& object, unsigned* seed);

// The first river or road of the ID, in list order, or null. The map keeps
// the stripe.
SVectorStripeObject* FindMapRiver(SLoadMapInfo& map, int id);
SVectorStripeObject* FindMapRoad(SLoadMapInfo& map, int id);
const SVectorStripeObject* FindMapRiver(const SLoadMapInfo& map, int id);
const SVectorStripeObject* FindMapRoad(const SLoadMapInfo& map, int id);

// The tile under a map point, rows counted from the far edge; false when it
// lies outside the tile grid (the tile is written all the same).
bool GetMapTile(const SLoadMapInfo& map, const float point[2], int tile[2]);
