/*
 * Stores a container and answers which of its patches suit a direction and a place. Patches are
 * held once, and the direction lists refer to them by index, so the order of Patches must survive
 * any change or the lists point at other patches. The indices are read without a check;
 * GetPatchesByPlace checks them at each use.
 */
#include "game/mapgen/records/RMContainer.h"

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"
#include "game/mapgen/records/LoweredNames.h"
#include "game/mapgen/records/PatchForms.h"
#include "game/mapgen/records/SeasonMembers.h"

namespace {

// Direction d is stored as chunk 2 + d, so West, 3, takes chunk 5, just below the size's 6. A
// fifth direction would run into it.
constexpr ChunkID CHUNK_CONTAINER_PATCHES = 1;
constexpr ChunkID CHUNK_CONTAINER_FIRST_DIRECTION = 2;
// Size, Season, SeasonFolder, UsedScriptIDs, UsedScriptAreas from here on.
constexpr ChunkID CHUNK_CONTAINER_SIZE = 6;

// The position in this array is the direction number, so the order must match that of
// DirectionPatches.
constexpr const char* DIRECTION_KEYS[RM_DIRECTIONS] = {"North_0", "East_90", "South_180", "West_270"};

}  // namespace

int SRMContainer::SerializeTree(IDataTree* tree) {
    // Clears the season of an object that is read into again, which a file without one would
    // otherwise leave in place.
    if (tree->IsReading())
        Season = 0;
    SerializeTreePatches(tree, "Patches", Patches);
    for (int direction = 0; direction < RM_DIRECTIONS; ++direction)
        SerializeTreeIntVector(tree, DIRECTION_KEYS[direction],
                               DirectionPatches[static_cast<size_t>(direction)]);
    SerializeTreeSeasonMembers(tree, {Size, Season, SeasonFolder, UsedScriptIDs, UsedScriptAreas});
    return 0;
}

int SRMContainer::Serialize(IStructureSaver* saver) {
    if (saver->IsReading())
        Season = 0;
    SerializePatches(saver, CHUNK_CONTAINER_PATCHES, Patches);
    for (int direction = 0; direction < RM_DIRECTIONS; ++direction)
        SerializeRawVector(saver, static_cast<ChunkID>(CHUNK_CONTAINER_FIRST_DIRECTION + direction),
                           DirectionPatches[static_cast<size_t>(direction)]);
    SerializeSeasonMembers(saver, CHUNK_CONTAINER_SIZE,
                           {Size, Season, SeasonFolder, UsedScriptIDs, UsedScriptAreas});
    return 0;
}

int SRMContainer::GetPatchesByPlace(int direction, const std::string& place,
                                    std::vector<int32_t>* out) const {
    // Tested before anything else, since the direction indexes a fixed array and `out` is written
    // through.
    if (out == nullptr || direction < 0 || direction >= RM_DIRECTIONS)
        return 0;
    // Lowered once here, outside the loop; each patch's place is lowered on a copy as it comes up.
    const std::string wanted = Lowered(place);
    int count = 0;
    for (const int32_t index : DirectionPatches[static_cast<size_t>(direction)]) {
        // The indices come from a file; one past the patches names nothing.
        if (index < 0 || static_cast<size_t>(index) >= Patches.size())
            continue;
        const std::string patchPlace = Lowered(Patches[static_cast<size_t>(index)].Place);
        // With places "Wood", "" and "Town" and the list 0, 1, 2, 9, asking for "WOOD" appends 0
        // and 1 and returns 2. An index listed twice is appended twice, which doubles its share
        // among the results.
        if (wanted.empty() || patchPlace.empty() || patchPlace == wanted) {
            out->push_back(index);
            ++count;
        }
    }
    return count;
}
