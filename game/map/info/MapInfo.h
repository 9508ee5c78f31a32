#pragma once
// The map record: everything one map holds (terrain, placed objects and their
// links, script areas, camera anchors, season, diplomacies, unit creations,
// start commands, reserve positions, sounds, the AI general's plan, game type
// and the mod it was made for). Every map reader and writer stands on it: the
// staging room and replays load it, the random map generator builds and saves
// it, the map checksum walks it.
//
// The record has two forms, exchanged by the same code in both directions:
// the binary form through the structure saver (a chunk per member, numbered
// by the member's chunk below) and the XML form through a data tree (an
// element or attribute per member, named by its key, in an order of its own).
// Reading either form ends with the after-read fixes: defaults for missing
// diplomacies, unit creations, AI sides and camera anchors, a Season the
// tables do not have made 0, SeasonFolder from Season when it is empty, and
// roads that stored Passability 0 made passable.
//
// A map file holds the record beside its quick-load description: the packed
// map "<base>.cvm" holds chunk 1 = the record and chunk 2 = the description;
// the XML map "<base>.xml" holds the record's members in "base" followed by
// the element "QuickLoadMapInfo". The map's script is "<Scripts>.lua".

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/IntRect.h"
#include "base/Vectors.h"
#include "game/map/aigeneral/AIGeneralMapInfo.h"
#include "game/map/creations/UnitCreationList.h"
#include "game/map/objects/EntrenchmentInfo.h"
#include "game/map/objects/MapObjectInfo.h"
#include "game/map/objects/ReinforcementGroupInfo.h"
#include "game/map/objects/ScriptArea.h"
#include "game/map/placed/MapSoundsInfo.h"
#include "game/map/placed/ReservePosition.h"
#include "game/map/placed/StartCommand.h"
#include "game/map/terrain/TerrainInfo.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

class IProgressHook;
struct SRMImageCreateParameter;

// Seasons, by the map's Season. Reading a map makes a Season outside
// 0..SEASON_COUNT-1 season 0, and the season light takes such a season as 0.
constexpr int SEASON_COUNT = 4;
// The season's name in the names of its sun-light variables.
constexpr const char* SEASON_NAMES[SEASON_COUNT] = {"Summer", "Winter", "Africa", "Spring"};
// The folder of the season's terrain set.
constexpr const char* SEASON_FOLDERS[SEASON_COUNT] = {"terrain\\sets\\1\\", "terrain\\sets\\2\\",
                                                      "terrain\\sets\\3\\", "terrain\\sets\\4\\"};
// The names of the map's GameType values.
constexpr int GAME_TYPE_COUNT = 3;
constexpr const char* GAME_TYPE_NAMES[GAME_TYPE_COUNT] = {"Single Player", "Flag Control", "Assault"};

// The two files of a map, the base name followed by one of these.
constexpr const char* PACKED_MAP_EXTENSION = ".cvm";
constexpr const char* XML_MAP_EXTENSION = ".xml";
// The root element of an XML map and the element of its quick-load description.
constexpr const char* MAP_ROOT_ELEMENT = "base";
constexpr const char* QUICK_LOAD_ELEMENT = "QuickLoadMapInfo";
// The chunks of a packed map's root level.
constexpr ChunkID MAP_FILE_CHUNK_MAP = 1;
constexpr ChunkID MAP_FILE_CHUNK_QUICK_LOAD = 2;

// The season's entry of the tables: Season itself when it lies in 0..3, else 0.
int SeasonTableIndex(int season);

// A named point of a map. Neither form stores them.
struct SNamedPoint {
    std::string Name;
    CVec3 Pos{};
};

// The map's data, member by member in the order they are made. The editing
// operations take this part of the record.
struct SLoadMapInfo {
    STerrainInfo Terrain;
    std::vector<SMapObjectInfo> Objects;
    std::vector<SMapObjectInfo> ScenarioObjects;
    std::vector<SEntrenchmentInfo> Entrenchments;
    std::vector<std::vector<int>> Bridges;  // per bridge, the LinkIDs of its spans
    SReinforcementGroupInfo ReinforcementGroup;
    std::string Scripts;  // the script file is this followed by ".lua"
    std::vector<SScriptArea> ScriptAreas;
    CVec3 CameraAnchor{};
    std::vector<CVec3> PlayerCameraAnchors;
    int Season = 0;  // 0..3, an index of SEASON_NAMES and SEASON_FOLDERS
    std::string SeasonFolder;
    std::vector<uint8_t> Diplomacies;  // one per player
    SUnitCreationList UnitCreations;
    std::vector<SStartCommand> StartCommands;
    std::vector<SReservePosition> ReservePositions;
    std::vector<SNamedPoint> NamedPoints;
    std::string ForestCircleSounds;
    std::string ForestAmbientSounds;
    std::string ChapterName;
    int MissionIndex = -1;  // -1 when the map is no chapter's mission
    int GameType = 0;       // an index of GAME_TYPE_NAMES
    int AttackingSide = 0;
    SMapSoundsInfo MapSounds;
    SAIGeneralMapInfo AIGeneral;
    std::string MODName;  // empty for none
    std::string MODVersion;
};

// Supplies what a map must never be without, each only when it is empty:
// diplomacies {0, 1, 2} with exactly two unit-creation entries (their default
// names filled in), two AI sides and two camera anchors at (0, 0, 0).
void FillMapInfoDefaults(SLoadMapInfo& map);

// The complete map record. A new one holds the defaults of SLoadMapInfo and
// then those of FillDefaults.
class CMapInfo final : public SLoadMapInfo {
public:
    CMapInfo();

    // The XML form, into or out of the element the tree stands at; returns 0.
    virtual int SerializeTree(IDataTree* tree);
    // The binary form, into or out of the current chunk; returns 0.
    virtual int Serialize(IStructureSaver* saver);

    void FillDefaults();

    // The editing operations: each hands this record to its worker, defined
    // beside it, and returns the worker's result.
    bool Create(const int size[2], int season, const std::string& seasonFolder, int players, int gameType);
    int GetSeason() const;
    int RenumberLinks();
    void ValidateFrameIndices();
    void ChooseFrameIndices();
    SVectorStripeObject* FindRiver(int id);
    SVectorStripeObject* FindRoad(int id);
    bool GetUsedLinkIDs(std::set<int>& linkIDs) const;
    bool GetTile(const float point[2], int tile[2]) const;

    // Lays the terrain anew over a rectangle of patches with the map's
    // tileset, crosset and season light; false without the main storage. A
    // description that does not load is taken as empty.
    bool UpdateTerrain(const SIntRect& patches);

    // The generator's library (game_mapgen) defines the two operations below,
    // which forward to it; a caller links that library.

    // Writes the minimap pictures of this map (CreateMiniMap); true when
    // every picture was written. `progress` may be null.
    bool CreateMiniMap(const std::vector<SRMImageCreateParameter>& outputs, IProgressHook* progress) const;

    // Inserts a patch map at the tile offset (AddPatch); false, with the
    // record unchanged, when the patch does not fit.
    bool AddPatch(int x, int y, const SLoadMapInfo& patch);

private:
    // Runs after either form has been read, never after a write.
    void FixAfterRead();
};

// The sun light of a season. Colours are alpha, red, green, blue.
struct SSeasonLight {
    float Diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float Ambient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    CVec3 Direction{};  // normalised
};

// The light of the season from the global variables
// "Scene.SunLight.<season name>.Diffuse.A" and so on, each with its default.
SSeasonLight GetSeasonSunLight(int season);
// The global variable's value as a float, or `defaultValue` when it is not set.
float GetGlobalVarFloat(const char* name, float defaultValue);
// Normalises (x, y, z) in place; false, leaving it, when it is too short.
bool NormalizeVec3(float& x, float& y, float& z);
