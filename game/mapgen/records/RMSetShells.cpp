/*
 * Stores and restores the tile and object shells of a field set, by key in a tree or by number in
 * binary chunks. The weighted lists go through the weight vector helpers, which have their own
 * layout, and the plain numbers are stored directly.
 */
#include "game/mapgen/records/RMSetShells.h"

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"
#include "game/mapgen/records/WeightVectorForms.h"

namespace {

constexpr ChunkID CHUNK_SHELL_TILES = 1;
// Shares number 1 with the tile list without a clash, because a shell is either a tile shell or an
// object shell. Width is 2 in both.
constexpr ChunkID CHUNK_SHELL_OBJECTS = 1;
constexpr ChunkID CHUNK_SHELL_WIDTH = 2;
constexpr ChunkID CHUNK_SHELL_BETWEEN_DISTANCE = 3;
constexpr ChunkID CHUNK_SHELL_RATIO = 4;

}  // namespace

int SRMTileSetShell::SerializeTree(IDataTree* tree) {
    SerializeTreeWeightVector(tree, "Tiles", Tiles);
    SerializeTreeFloat(tree, "Width", Width);
    return 0;
}

int SRMTileSetShell::Serialize(IStructureSaver* saver) {
    SerializeWeightVector(saver, CHUNK_SHELL_TILES, Tiles);
    SerializeChunk(saver, CHUNK_SHELL_WIDTH, Width);
    return 0;
}

int SRMObjectSetShell::SerializeTree(IDataTree* tree) {
    SerializeTreeWeightVector(tree, "Objects", Objects);
    SerializeTreeFloat(tree, "Width", Width);
    SerializeTreeInt(tree, "BetweenDistance", BetweenDistance);
    SerializeTreeFloat(tree, "Ratio", Ratio);
    return 0;
}

int SRMObjectSetShell::Serialize(IStructureSaver* saver) {
    SerializeWeightVector(saver, CHUNK_SHELL_OBJECTS, Objects);
    SerializeChunk(saver, CHUNK_SHELL_WIDTH, Width);
    SerializeChunk(saver, CHUNK_SHELL_BETWEEN_DISTANCE, BetweenDistance);
    SerializeChunk(saver, CHUNK_SHELL_RATIO, Ratio);
    return 0;
}
