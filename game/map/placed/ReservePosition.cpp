/*
 * Moves one reserve position between memory and its stored form: three chunks in binary, three
 * keys in XML.
 */
#include "game/map/placed/ReservePosition.h"

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"

namespace {

// These numbers are part of the stored format; a map saved under other numbers would read the
// members as zeros.
constexpr ChunkID CHUNK_RESERVE_ARTILLERY = 1;
constexpr ChunkID CHUNK_RESERVE_TRUCK = 2;
constexpr ChunkID CHUNK_RESERVE_POS = 3;

}  // namespace

void SReservePosition::Serialize(IStructureSaver* saver) {
    SerializeRaw4(saver, CHUNK_RESERVE_ARTILLERY, &Artillery);
    SerializeRaw4(saver, CHUNK_RESERVE_TRUCK, &Truck);
    SerializeRaw8(saver, CHUNK_RESERVE_POS, &Pos);
}

void SReservePosition::SerializeTree(IDataTree* tree) {
    SerializeTreeInt(tree, "Artillery", Artillery);
    SerializeTreeInt(tree, "Truck", Truck);
    SerializeTreeVec2(tree, "Pos", Pos);
}
