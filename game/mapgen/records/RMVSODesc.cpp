/*
 * Reads and writes one weighted stripe description, member by member, as binary chunks or XML
 * keys.
 */
#include "game/mapgen/records/RMVSODesc.h"

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"

namespace {

constexpr ChunkID CHUNK_VSO_DESC = 1;
constexpr ChunkID CHUNK_VSO_WIDTH = 2;
constexpr ChunkID CHUNK_VSO_OPACITY = 3;

}  // namespace

int SRMVSODesc::SerializeTree(IDataTree* tree) {
    SerializeTreeString(tree, "Desc", Desc);
    SerializeTreeFloat(tree, "Width", Width);
    SerializeTreeFloat(tree, "Opacity", Opacity);
    return 0;
}

int SRMVSODesc::Serialize(IStructureSaver* saver) {
    SerializeString(saver, CHUNK_VSO_DESC, Desc);
    // Goes through the address as four raw bytes, so the float comes back from a binary file bit
    // for bit.
    SerializeRaw4(saver, CHUNK_VSO_WIDTH, &Width);
    SerializeRaw4(saver, CHUNK_VSO_OPACITY, &Opacity);
    return 0;
}
