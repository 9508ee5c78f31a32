/*
 * Stores the five members that two kinds of record have in common, through references to the
 * record's own fields. The binary form places them in consecutive chunks from a number the caller
 * picks, while the XML form uses fixed keys.
 */
#include "game/mapgen/records/SeasonMembers.h"

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"
#include "game/mapgen/records/SetForms.h"

namespace {

// Offsets from the first of the five chunks.
constexpr ChunkID SIZE_OFFSET = 0;
constexpr ChunkID SEASON_OFFSET = 1;
constexpr ChunkID SEASON_FOLDER_OFFSET = 2;
constexpr ChunkID USED_SCRIPT_IDS_OFFSET = 3;
constexpr ChunkID USED_SCRIPT_AREAS_OFFSET = 4;

// With `first` 3, the season folder lands in chunk 3 + 2 = 5. The caller must keep `first` to
// `first` + 4 free of its other members.
ChunkID At(ChunkID first, ChunkID offset) { return static_cast<ChunkID>(first + offset); }

}  // namespace

// `members` is const, yet reading still changes the record, since constness does not reach through
// the reference members.
void SerializeSeasonMembers(IStructureSaver* saver, ChunkID first, const SSeasonMembers& members) {
    SerializeRaw8(saver, At(first, SIZE_OFFSET), &members.Size);
    SerializeRaw4(saver, At(first, SEASON_OFFSET), &members.Season);
    SerializeString(saver, At(first, SEASON_FOLDER_OFFSET), members.SeasonFolder);
    SerializeIntSet(saver, At(first, USED_SCRIPT_IDS_OFFSET), members.UsedScriptIDs);
    SerializeStringSet(saver, At(first, USED_SCRIPT_AREAS_OFFSET), members.UsedScriptAreas);
}

void SerializeTreeSeasonMembers(IDataTree* tree, const SSeasonMembers& members) {
    SerializeTreeIntPoint(tree, "Size", members.Size);
    SerializeTreeInt(tree, "Season", members.Season);
    SerializeTreeString(tree, "SeasonFolder", members.SeasonFolder);
    SerializeTreeIntSet(tree, "UsedScriptIDs", members.UsedScriptIDs);
    SerializeTreeStringSet(tree, "UsedScriptAreas", members.UsedScriptAreas);
}
