/*
 * Moves a terrain patch and its crosses to and from storage in two forms. The tree form names
 * every field and visits the crosses one by one, while the binary form puts the patch in numbered
 * chunks and packs crosses into fixed-width elements. Store and Load are the two halves of that
 * packing and share one set of offsets.
 */
#include "game/map/terrain/TerrainPatchInfo.h"

#include "game/map/serial/TreeForms.h"

namespace {

constexpr ChunkID CHUNK_START_X = 1;
constexpr ChunkID CHUNK_START_Y = 2;
constexpr ChunkID CHUNK_BASE_CROSSES = 3;
constexpr ChunkID CHUNK_LAYER_CROSSES = 4;
constexpr ChunkID CHUNK_NOISE_CROSSES = 5;

// The offsets fill the five bytes of WIDTH without a gap; in a block of such elements the third
// cross starts at byte 10 and its tile is byte 12.
constexpr int X_AT = 0;
constexpr int Y_AT = 1;
constexpr int TILE_AT = 2;
constexpr int CROSS_AT = 3;
constexpr int FLAGS_AT = 4;

}  // namespace

void SRawElement<SCrossInfo>::Store(const SCrossInfo& cross, uint8_t* at) {
    at[X_AT] = cross.x;
    at[Y_AT] = cross.y;
    at[TILE_AT] = cross.tile;
    at[CROSS_AT] = cross.cross;
    at[FLAGS_AT] = cross.flags;
}

void SRawElement<SCrossInfo>::Load(SCrossInfo& cross, const uint8_t* at) {
    cross.x = at[X_AT];
    cross.y = at[Y_AT];
    cross.tile = at[TILE_AT];
    cross.cross = at[CROSS_AT];
    cross.flags = at[FLAGS_AT];
}

int SCrossInfo::SerializeTree(IDataTree* tree) {
    SerializeTreeByte(tree, "x", x);
    SerializeTreeByte(tree, "y", y);
    SerializeTreeByte(tree, "tile", tile);
    SerializeTreeByte(tree, "cross", cross);
    SerializeTreeByte(tree, "flags", flags);
    return 0;
}

int STerrainPatchInfo::SerializeTree(IDataTree* tree) {
    SerializeTreeShort(tree, "start_x", start_x);
    SerializeTreeShort(tree, "start_y", start_y);
    SerializeTreeRecordVector(tree, "BaseCrosses", BaseCrosses);
    // Each item holds its layer's list of crosses under the empty key.
    SerializeItems(tree, "LayerCrosses", LayerCrosses,
                   [](IDataTree* itemTree, std::vector<SCrossInfo>& layer) {
                       SerializeTreeRecordVector(itemTree, "", layer);
                   });
    SerializeTreeRecordVector(tree, "NoiseCrosses", NoiseCrosses);
    return 0;
}

int STerrainPatchInfo::Serialize(IStructureSaver* saver) {
    // Sixteen bits are enough: on a side of 256 patches the last one starts at tile 255 * 16 =
    // 4080.
    SerializeRaw2(saver, CHUNK_START_X, &start_x);
    SerializeRaw2(saver, CHUNK_START_Y, &start_y);
    SerializeRawVector(saver, CHUNK_BASE_CROSSES, BaseCrosses);
    // Layers can differ in length, so they cannot share one block of equal elements.
    SerializeRecordVector(saver, CHUNK_LAYER_CROSSES, LayerCrosses);
    SerializeRawVector(saver, CHUNK_NOISE_CROSSES, NoiseCrosses);
    return 0;
}
