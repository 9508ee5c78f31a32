/*
 * Stores a field set in both file forms and repairs its tile lists against a tileset. The weights
 * of a shell's tiles are running sums, so dropping one tile's weight means lowering its own sum
 * and all later ones. Repair works in place and keeps every element, so tiles and sums stay paired
 * by index.
 */
#include "game/mapgen/records/RMFieldSet.h"

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"

namespace {

// Part of the file format: each number must stay with its member, and a new member takes a new
// one.
constexpr ChunkID CHUNK_FIELD_SET_OBJECTS_SHELLS = 1;
constexpr ChunkID CHUNK_FIELD_SET_TILES_SHELLS = 2;
constexpr ChunkID CHUNK_FIELD_SET_PROFILE_FILE_NAME = 3;
constexpr ChunkID CHUNK_FIELD_SET_HEIGHT = 4;
constexpr ChunkID CHUNK_FIELD_SET_PATTERN_SIZE = 5;
constexpr ChunkID CHUNK_FIELD_SET_POSITIVE_RATIO = 6;
constexpr ChunkID CHUNK_FIELD_SET_SEASON = 7;
constexpr ChunkID CHUNK_FIELD_SET_SEASON_FOLDER = 8;

// Takes the weight of element `at` out of the running sums from `at` on. The
// sums come from files, so they wrap around instead of overflowing.
void ZeroWeight(std::vector<int32_t>& sums, size_t at) {
    // An element's weight is its sum less the one before. For sums 3, 5, 9 and `at` = 1 the weight
    // is 2, giving 3, 3, 7: no draw picks element 1, as any r below 3 stops at element 0, and
    // element 2 keeps its weight of 4.
    const uint32_t before = at == 0 ? 0u : static_cast<uint32_t>(sums[at - 1]);
    const uint32_t weight = static_cast<uint32_t>(sums[at]) - before;
    for (size_t k = at; k < sums.size(); ++k)
        sums[k] = static_cast<int32_t>(static_cast<uint32_t>(sums[k]) - weight);
}

}  // namespace

int SRMFieldSet::SerializeTree(IDataTree* tree) {
    SerializeTreeRecordVector(tree, "ObjectsShells", ObjectsShells);
    SerializeTreeRecordVector(tree, "TilesShells", TilesShells);
    SerializeTreeString(tree, "ProfileFileName", ProfileFileName);
    SerializeTreeFloat(tree, "Height", Height);
    SerializeTreeIntPoint(tree, "PatternSize", PatternSize);
    SerializeTreeFloat(tree, "PositiveRatio", PositiveRatio);
    SerializeTreeInt(tree, "Season", Season);
    SerializeTreeString(tree, "SeasonFolder", SeasonFolder);
    return 0;
}

int SRMFieldSet::Serialize(IStructureSaver* saver) {
    SerializeRecordVector(saver, CHUNK_FIELD_SET_OBJECTS_SHELLS, ObjectsShells);
    SerializeRecordVector(saver, CHUNK_FIELD_SET_TILES_SHELLS, TilesShells);
    SerializeString(saver, CHUNK_FIELD_SET_PROFILE_FILE_NAME, ProfileFileName);
    SerializeChunk(saver, CHUNK_FIELD_SET_HEIGHT, Height);
    // Copied as 8 raw bytes, x then y, so it depends on the layout of SIntPoint.
    SerializeRaw8(saver, CHUNK_FIELD_SET_PATTERN_SIZE, &PatternSize);
    SerializeChunk(saver, CHUNK_FIELD_SET_POSITIVE_RATIO, PositiveRatio);
    SerializeChunk(saver, CHUNK_FIELD_SET_SEASON, Season);
    SerializeString(saver, CHUNK_FIELD_SET_SEASON_FOLDER, SeasonFolder);
    return 0;
}

// Replaces each tile index outside the tileset by the default tile, which inherits the weight. If
// the default is itself outside, the bad index stays in the list but loses its weight. When every
// tile loses its weight this way the total becomes 0, and ChooseWeightedIndex returns -1 without a
// draw.
void SRMFieldSet::ValidateTileIndices(const STilesetDesc& tileset, int32_t defaultTile) {
    // Valid tiles run from 0 to the number of terrain types less one; an empty tileset has none,
    // so even the default fails.
    const auto isType = [types = tileset.terrtypes.size()](int32_t tile) {
        return tile >= 0 && static_cast<size_t>(tile) < types;
    };
    for (SRMTileSetShell& shell : TilesShells) {
        std::vector<int32_t>& tiles = shell.Tiles.Elements;
        std::vector<int32_t>& sums = shell.Tiles.Weights;
        // Going on after a weight was removed is sound: all later sums fell by the same amount, so
        // the differences between them, the weights, are unchanged.
        for (size_t j = 0; j < tiles.size(); ++j) {
            if (isType(tiles[j]))
                continue;
            if (isType(defaultTile))
                tiles[j] = defaultTile;
            // A file may give fewer sums than tiles; a tile without a sum
            // can never be chosen anyway.
            else if (j < sums.size())
                ZeroWeight(sums, j);
        }
    }
}
