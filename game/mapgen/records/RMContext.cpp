/*
 * Passes the list of unit tables through the shared record list forms, in which each table stores
 * itself as one record.
 */
#include "game/mapgen/records/RMContext.h"

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"

namespace {

constexpr ChunkID CHUNK_LEVELS = 1;

}  // namespace

int SRMContext::SerializeTree(IDataTree* tree) {
    SerializeTreeRecordVector(tree, "Levels", Levels);
    return 0;
}

int SRMContext::Serialize(IStructureSaver* saver) {
    SerializeRecordVector(saver, CHUNK_LEVELS, Levels);
    return 0;
}
