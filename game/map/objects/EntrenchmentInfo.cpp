/*
 * Stores an entrenchment's sections, a list of int lists, as XML or binary through shared vector
 * helpers that serve both directions.
 */
#include "game/map/objects/EntrenchmentInfo.h"

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"

namespace {

constexpr ChunkID CHUNK_SECTIONS = 1;

}  // namespace

int SEntrenchmentInfo::SerializeTree(IDataTree* tree) {
    SerializeTreeRecordVector(tree, "Sections", Sections);
    return 0;
}

int SEntrenchmentInfo::Serialize(IStructureSaver* saver) {
    SerializeRecordVector(saver, CHUNK_SECTIONS, Sections);
    return 0;
}
