/*
 * Stores and restores a random-map template, by key in a tree or by number in binary chunks, and
 * loads one from a file by name. Both serializing methods clear the season before reading and fill
 * in defaults afterwards; neither step runs when saving. The constructor fills the same defaults,
 * so a new template already has its diplomacies and unit creations before anything is read.
 */
#include "game/mapgen/records/RMTemplate.h"

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"
#include "game/mapgen/records/RecordLoader.h"
#include "game/mapgen/records/SetForms.h"
#include "game/mapgen/records/WeightVectorForms.h"

namespace {

constexpr ChunkID CHUNK_TEMPLATE_FIELDS = 1;
constexpr ChunkID CHUNK_TEMPLATE_GRAPHS = 2;
constexpr ChunkID CHUNK_TEMPLATE_VSO = 3;
constexpr ChunkID CHUNK_TEMPLATE_SIZE = 4;
constexpr ChunkID CHUNK_TEMPLATE_SEASON = 5;
constexpr ChunkID CHUNK_TEMPLATE_SEASON_FOLDER = 6;
constexpr ChunkID CHUNK_TEMPLATE_USED_SCRIPT_IDS = 7;
constexpr ChunkID CHUNK_TEMPLATE_USED_SCRIPT_AREAS = 8;
constexpr ChunkID CHUNK_TEMPLATE_DEFAULT_FIELD_INDEX = 9;
constexpr ChunkID CHUNK_TEMPLATE_SCRIPTS = 10;
constexpr ChunkID CHUNK_TEMPLATE_CAMERA_ANCHOR = 11;
constexpr ChunkID CHUNK_TEMPLATE_DIPLOMACIES = 12;
constexpr ChunkID CHUNK_TEMPLATE_UNIT_CREATIONS = 13;
constexpr ChunkID CHUNK_TEMPLATE_FOREST_CIRCLE_SOUNDS = 14;
constexpr ChunkID CHUNK_TEMPLATE_FOREST_AMBIENT_SOUNDS = 15;
constexpr ChunkID CHUNK_TEMPLATE_CHAPTER_NAME = 16;
constexpr ChunkID CHUNK_TEMPLATE_MISSION_INDEX = 17;
constexpr ChunkID CHUNK_TEMPLATE_PLACE = 18;
constexpr ChunkID CHUNK_TEMPLATE_GAME_TYPE = 19;
constexpr ChunkID CHUNK_TEMPLATE_ATTACKING_SIDE = 20;
// Number 21 is skipped, so the mod name and version must stay at 22 and 23 to match stored files.
constexpr ChunkID CHUNK_TEMPLATE_MOD_NAME = 22;
constexpr ChunkID CHUNK_TEMPLATE_MOD_VERSION = 23;

constexpr uint8_t DEFAULT_DIPLOMACIES[] = {0, 1, 2};
// Passed to Resize as the length of the unit creation list. It is set apart from the diplomacies,
// which number three.
constexpr size_t DEFAULT_UNIT_CREATIONS = 2;

}  // namespace

SRMTemplate::SRMTemplate() { FillDefaults(); }

void SRMTemplate::FillDefaults() {
    // Diplomacies alone decides whether defaults are due. With {0, 1} present nothing changes,
    // even if the unit creations are empty; with none, both lists are set, and unit creations
    // already there are cut or extended to two and reset.
    if (!Diplomacies.empty())
        return;
    Diplomacies.assign(std::begin(DEFAULT_DIPLOMACIES), std::end(DEFAULT_DIPLOMACIES));
    // The resize has to come first, as the list's own FillDefaults is meant to work on the two
    // entries it then holds.
    UnitCreations.Resize(DEFAULT_UNIT_CREATIONS);
    UnitCreations.FillDefaults();
}

int SRMTemplate::SerializeTree(IDataTree* tree) {
    // The season starts from 0 on each read, so a template object used twice does not carry the
    // first file's season into a second file without one. Other members have no such reset here.
    if (tree->IsReading())
        Season = 0;
    SerializeTreeWeightVector(tree, "Fields", Fields);
    SerializeTreeWeightVector(tree, "Graphs", Graphs);
    SerializeTreeWeightVector(tree, "VSO", VSO);
    SerializeTreeIntPoint(tree, "Size", Size);
    SerializeTreeInt(tree, "Season", Season);
    SerializeTreeString(tree, "SeasonFolder", SeasonFolder);
    // Place follows SeasonFolder in the tree but comes after MissionIndex in the binary form,
    // where its number is 18. The two orders differ on purpose of the format and should not be
    // aligned.
    SerializeTreeString(tree, "Place", Place);
    SerializeTreeIntSet(tree, "UsedScriptIDs", UsedScriptIDs);
    SerializeTreeStringSet(tree, "UsedScriptAreas", UsedScriptAreas);
    SerializeTreeInt(tree, "DefaultFieldIndex", DefaultFieldIndex);
    SerializeTreeString(tree, "Scripts", Scripts);
    SerializeTreeVec3(tree, "CameraAnchor", CameraAnchor);
    SerializeItems(tree, "Diplomacies", Diplomacies);
    SerializeTreeUnitCreationList(tree, "UnitCreations", UnitCreations);
    SerializeTreeString(tree, "ForestCircleSounds", ForestCircleSounds);
    SerializeTreeString(tree, "ForestAmbientSounds", ForestAmbientSounds);
    SerializeTreeString(tree, "ChapterName", ChapterName);
    SerializeTreeInt(tree, "MissionIndex", MissionIndex);
    SerializeTreeInt(tree, "GameType", GameType);
    SerializeTreeInt(tree, "AttackingSide", AttackingSide);
    SerializeTreeString(tree, "MODName", MODName);
    SerializeTreeString(tree, "MODVersion", MODVersion);
    // Has to run after the lists are read: only then is it known whether the file left Diplomacies
    // empty. Run earlier, it could not replace an empty list that the file brought in.
    if (tree->IsReading())
        FillDefaults();
    return 0;
}

int SRMTemplate::Serialize(IStructureSaver* saver) {
    if (saver->IsReading())
        Season = 0;
    SerializeWeightVector(saver, CHUNK_TEMPLATE_FIELDS, Fields);
    SerializeWeightVector(saver, CHUNK_TEMPLATE_GRAPHS, Graphs);
    SerializeWeightVector(saver, CHUNK_TEMPLATE_VSO, VSO);
    // The raw calls copy a fixed number of bytes from the member's address: 8 for the point, 4 for
    // each number, 12 for the three floats of the camera anchor. A member that changes size needs
    // a different call.
    SerializeRaw8(saver, CHUNK_TEMPLATE_SIZE, &Size);
    SerializeRaw4(saver, CHUNK_TEMPLATE_SEASON, &Season);
    SerializeString(saver, CHUNK_TEMPLATE_SEASON_FOLDER, SeasonFolder);
    SerializeIntSet(saver, CHUNK_TEMPLATE_USED_SCRIPT_IDS, UsedScriptIDs);
    SerializeStringSet(saver, CHUNK_TEMPLATE_USED_SCRIPT_AREAS, UsedScriptAreas);
    SerializeRaw4(saver, CHUNK_TEMPLATE_DEFAULT_FIELD_INDEX, &DefaultFieldIndex);
    SerializeString(saver, CHUNK_TEMPLATE_SCRIPTS, Scripts);
    SerializeRaw12(saver, CHUNK_TEMPLATE_CAMERA_ANCHOR, &CameraAnchor);
    // The diplomacies are single bytes and are stored as a raw block, whereas the tree form writes
    // them as items.
    SerializeRawVector(saver, CHUNK_TEMPLATE_DIPLOMACIES, Diplomacies);
    SerializeUnitCreationList(saver, CHUNK_TEMPLATE_UNIT_CREATIONS, UnitCreations);
    SerializeString(saver, CHUNK_TEMPLATE_FOREST_CIRCLE_SOUNDS, ForestCircleSounds);
    SerializeString(saver, CHUNK_TEMPLATE_FOREST_AMBIENT_SOUNDS, ForestAmbientSounds);
    SerializeString(saver, CHUNK_TEMPLATE_CHAPTER_NAME, ChapterName);
    SerializeRaw4(saver, CHUNK_TEMPLATE_MISSION_INDEX, &MissionIndex);
    SerializeString(saver, CHUNK_TEMPLATE_PLACE, Place);
    SerializeRaw4(saver, CHUNK_TEMPLATE_GAME_TYPE, &GameType);
    SerializeRaw4(saver, CHUNK_TEMPLATE_ATTACKING_SIDE, &AttackingSide);
    SerializeString(saver, CHUNK_TEMPLATE_MOD_NAME, MODName);
    SerializeString(saver, CHUNK_TEMPLATE_MOD_VERSION, MODVersion);
    if (saver->IsReading())
        FillDefaults();
    return 0;
}

bool LoadRMTemplate(const std::string& name, const std::string& extension, bool packed, int chunk,
                    const std::string& element, SRMTemplate* out) {
    // The range check comes before the cast, so 256 is refused instead of being turned into some
    // other chunk number. It applies to unpacked files too, so a caller reading XML must still
    // pass a chunk from 0 to 255.
    if (out == nullptr || chunk < 0 || chunk > 0xFF)
        return false;
    return LoadRMRecord(name, extension, packed, static_cast<ChunkID>(chunk), element.c_str(), *out);
}
