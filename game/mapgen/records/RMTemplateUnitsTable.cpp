/*
 * Carries a template units table and its weighted bonus records between memory and two storage
 * forms, numbered binary chunks and a keyed XML tree. One code path serves reading and writing, as
 * the saver or tree passed in sets the direction. The table hands each member to a shared form.
 */
#include "game/mapgen/records/RMTemplateUnitsTable.h"

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"

namespace {

constexpr ChunkID CHUNK_RPG_STATS = 1;
constexpr ChunkID CHUNK_WEIGHT = 2;

// Numbered within the table's own chunk, so they may repeat the numbers of the bonus record above.
// Files store these numbers: changing one makes existing files unreadable.
constexpr ChunkID CHUNK_UNIT_CREATION = 1;
constexpr ChunkID CHUNK_PLACE_HOLDERS = 2;
constexpr ChunkID CHUNK_RANDOM_MISSION_BONUS = 3;

}  // namespace

void SRMWeightedStats::SerializeTree(IDataTree* tree) {
    SerializeTreeString(tree, "RPGStats", RPGStats);
    SerializeTreeInt(tree, "Weight", Weight);
}

void SRMWeightedStats::Serialize(IStructureSaver* saver) {
    SerializeString(saver, CHUNK_RPG_STATS, RPGStats);
    SerializeChunk(saver, CHUNK_WEIGHT, Weight);
}

int SRMTemplateUnitsTable::SerializeTree(IDataTree* tree) {
    SerializeTreeUnitCreationList(tree, "UnitCreation", UnitCreation);
    // Comes before the place holders here but after them in the binary form.
    SerializeTreeRecordVector(tree, "RandomMissionBonus", RandomMissionBonus);
    SerializeTreePlaceHolders(tree, "PlaceHolders", PlaceHolders);
    return 0;
}

int SRMTemplateUnitsTable::Serialize(IStructureSaver* saver) {
    SerializeUnitCreationList(saver, CHUNK_UNIT_CREATION, UnitCreation);
    SerializePlaceHolders(saver, CHUNK_PLACE_HOLDERS, PlaceHolders);
    SerializeRecordVector(saver, CHUNK_RANDOM_MISSION_BONUS, RandomMissionBonus);
    return 0;
}
