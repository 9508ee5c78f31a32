/*
 * Moves the map record between memory and its two stored forms, and completes it after a read. The
 * two serialize methods each run one list of calls for both directions, the binary one keyed by
 * chunk number and the XML one by name. When reading, both finish in FixAfterRead, which applies
 * the same defaults as the constructor and then corrects the season, its folder and the roads.
 */
#include "game/map/info/MapInfo.h"

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"

namespace {

// These numbers are the file format: changing or reusing one would make existing maps read into
// the wrong member, so a new member needs a number of its own.
constexpr ChunkID CHUNK_TERRAIN = 1;
constexpr ChunkID CHUNK_OBJECTS = 2;
constexpr ChunkID CHUNK_ENTRENCHMENTS = 3;
constexpr ChunkID CHUNK_BRIDGES = 4;
constexpr ChunkID CHUNK_REINFORCEMENT_GROUP = 5;
constexpr ChunkID CHUNK_SCRIPTS = 6;
constexpr ChunkID CHUNK_SCRIPT_AREAS = 7;
constexpr ChunkID CHUNK_CAMERA_ANCHOR = 8;
constexpr ChunkID CHUNK_SEASON = 9;
constexpr ChunkID CHUNK_SEASON_FOLDER = 10;
constexpr ChunkID CHUNK_DIPLOMACIES = 11;
constexpr ChunkID CHUNK_RESERVE_POSITIONS = 12;
constexpr ChunkID CHUNK_UNIT_CREATIONS = 13;
constexpr ChunkID CHUNK_START_COMMANDS = 14;
constexpr ChunkID CHUNK_CHAPTER_NAME = 15;
constexpr ChunkID CHUNK_MISSION_INDEX = 16;
constexpr ChunkID CHUNK_MAP_SOUNDS = 17;
constexpr ChunkID CHUNK_FOREST_CIRCLE_SOUNDS = 18;
constexpr ChunkID CHUNK_FOREST_AMBIENT_SOUNDS = 19;
constexpr ChunkID CHUNK_SCENARIO_OBJECTS = 20;
constexpr ChunkID CHUNK_AI_GENERAL = 21;
constexpr ChunkID CHUNK_PLAYER_CAMERA_ANCHORS = 22;
constexpr ChunkID CHUNK_GAME_TYPE = 23;
constexpr ChunkID CHUNK_ATTACKING_SIDE = 24;
// Chunk 25 is never written; a map holding one reads as if it were not there.
constexpr ChunkID CHUNK_MOD_NAME = 26;
constexpr ChunkID CHUNK_MOD_VERSION = 27;

constexpr size_t DEFAULT_SIDES = 2;
constexpr uint8_t DEFAULT_DIPLOMACIES[] = {0, 1, 2};

}  // namespace

// 0 to 3 come back unchanged, while -1 and 4 both give 0, so the result can index the season
// tables without another check.
int SeasonTableIndex(int season) { return season >= 0 && season < SEASON_COUNT ? season : 0; }

// Each test asks only whether a list is empty, so stored entries are kept and a second call
// changes nothing.
void FillMapInfoDefaults(SLoadMapInfo& map) {
    // The unit creations depend on the diplomacies being empty, not on their own size: with stored
    // diplomacies they stay as read. The defaults differ in length, three diplomacies against two
    // unit-creation entries.
    if (map.Diplomacies.empty()) {
        map.Diplomacies.assign(std::begin(DEFAULT_DIPLOMACIES), std::end(DEFAULT_DIPLOMACIES));
        map.UnitCreations.Resize(DEFAULT_SIDES);
        map.UnitCreations.FillDefaults();
    }
    if (map.AIGeneral.Sides.empty())
        map.AIGeneral.Sides.resize(DEFAULT_SIDES);
    if (map.PlayerCameraAnchors.empty())
        map.PlayerCameraAnchors.assign(DEFAULT_SIDES, CVec3{0.0f, 0.0f, 0.0f});
}

CMapInfo::CMapInfo() { FillDefaults(); }

void CMapInfo::FillDefaults() { FillMapInfoDefaults(*this); }

// A member added here needs a call in SerializeTree as well, or it would survive in one form and
// be lost in the other. NamedPoints has a call in neither and keeps what it held.
int CMapInfo::Serialize(IStructureSaver* saver) {
    SerializeRecord(saver, CHUNK_TERRAIN, Terrain);
    SerializeRecordVector(saver, CHUNK_OBJECTS, Objects);
    SerializeRecordVector(saver, CHUNK_ENTRENCHMENTS, Entrenchments);
    SerializeRecordVector(saver, CHUNK_BRIDGES, Bridges);
    SerializeRecord(saver, CHUNK_REINFORCEMENT_GROUP, ReinforcementGroup);
    SerializeString(saver, CHUNK_SCRIPTS, Scripts);
    SerializeRecordVector(saver, CHUNK_SCRIPT_AREAS, ScriptAreas);
    // The raw forms fix the size: 12 bytes for three floats, 4 for an int. A member whose type
    // changes size no longer fits its chunk.
    SerializeRaw12(saver, CHUNK_CAMERA_ANCHOR, &CameraAnchor);
    SerializeRaw4(saver, CHUNK_SEASON, &Season);
    SerializeString(saver, CHUNK_SEASON_FOLDER, SeasonFolder);
    SerializeRawVector(saver, CHUNK_DIPLOMACIES, Diplomacies);
    SerializeRecordVector(saver, CHUNK_RESERVE_POSITIONS, ReservePositions);
    SerializeUnitCreationList(saver, CHUNK_UNIT_CREATIONS, UnitCreations);
    SerializeRecordVector(saver, CHUNK_START_COMMANDS, StartCommands);
    SerializeString(saver, CHUNK_CHAPTER_NAME, ChapterName);
    SerializeRaw4(saver, CHUNK_MISSION_INDEX, &MissionIndex);
    SerializeRecord(saver, CHUNK_MAP_SOUNDS, MapSounds);
    SerializeString(saver, CHUNK_FOREST_CIRCLE_SOUNDS, ForestCircleSounds);
    SerializeString(saver, CHUNK_FOREST_AMBIENT_SOUNDS, ForestAmbientSounds);
    SerializeRecordVector(saver, CHUNK_SCENARIO_OBJECTS, ScenarioObjects);
    SerializeRecordAlt(saver, CHUNK_AI_GENERAL, AIGeneral);
    SerializeRawVector(saver, CHUNK_PLAYER_CAMERA_ANCHORS, PlayerCameraAnchors);
    SerializeRaw4(saver, CHUNK_GAME_TYPE, &GameType);
    SerializeRaw4(saver, CHUNK_ATTACKING_SIDE, &AttackingSide);
    SerializeString(saver, CHUNK_MOD_NAME, MODName);
    SerializeString(saver, CHUNK_MOD_VERSION, MODVersion);
    // The fixes wait until every member is in, because they look at several of them together; a
    // write leaves the record as it is.
    if (saver->IsReading())
        FixAfterRead();
    return 0;
}

// The key strings belong to the file format, so a member may be renamed in code only if its key
// stays. The order differs from the binary form: ScenarioObjects follow Objects, and the two kinds
// of camera anchor stand together.
int CMapInfo::SerializeTree(IDataTree* tree) {
    SerializeTreeRecord(tree, "Terrain", Terrain);
    SerializeTreeRecordVector(tree, "Objects", Objects);
    SerializeTreeRecordVector(tree, "ScenarioObjects", ScenarioObjects);
    SerializeTreeRecordVector(tree, "Entrenchments", Entrenchments);
    SerializeTreeRecordVector(tree, "Bridges", Bridges);
    SerializeTreeRecord(tree, "ReinforcementGroup", ReinforcementGroup);
    SerializeTreeString(tree, "Scripts", Scripts);
    SerializeTreeRecordVector(tree, "ScriptAreas", ScriptAreas);
    SerializeTreeVec3(tree, "CameraAnchor", CameraAnchor);
    SerializeTreeVec3Items(tree, "PlayerCameraAnchors", PlayerCameraAnchors);
    SerializeTreeInt(tree, "Season", Season);
    SerializeTreeString(tree, "SeasonFolder", SeasonFolder);
    SerializeItems(tree, "Diplomacies", Diplomacies);
    SerializeTreeRecordVector(tree, "ReservePositions", ReservePositions);
    SerializeTreeUnitCreationList(tree, "UnitCreations", UnitCreations);
    SerializeTreeRecordVector(tree, "StartCommands", StartCommands);
    SerializeTreeString(tree, "ChapterName", ChapterName);
    SerializeTreeInt(tree, "MissionIndex", MissionIndex);
    SerializeTreeRecord(tree, "MapSounds", MapSounds);
    SerializeTreeString(tree, "ForestCircleSounds", ForestCircleSounds);
    SerializeTreeString(tree, "ForestAmbientSounds", ForestAmbientSounds);
    SerializeTreeRecordAltEntry(tree, "AIGeneral", AIGeneral);
    SerializeTreeInt(tree, "GameType", GameType);
    SerializeTreeInt(tree, "AttackingSide", AttackingSide);
    SerializeTreeString(tree, "MODName", MODName);
    SerializeTreeString(tree, "MODVersion", MODVersion);
    if (tree->IsReading())
        FixAfterRead();
    return 0;
}

void CMapInfo::FixAfterRead() {
    FillDefaults();
    // A map may come from another player: a season the tables do not have
    // would pick a folder and a light past their ends.
    Season = SeasonTableIndex(Season);
    // Season must already be in range here, as it indexes the table. A stored Season 7 with no
    // folder becomes 0 and gets "terrain\sets\1\"; a folder that was stored is kept even if Season
    // was just changed.
    if (SeasonFolder.empty())
        SeasonFolder = SEASON_FOLDERS[Season];
    // Only an exact 0 becomes 1, so a road stored with 0.5 keeps it.
    for (SVectorStripeObject& road : Terrain.Roads)
        if (road.Passability == 0.0f)
            road.Passability = 1.0f;
}
