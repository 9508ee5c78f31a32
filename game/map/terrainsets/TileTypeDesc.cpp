#include "game/map/terrainsets/TileTypeDesc.h"

#include <algorithm>
#include <cmath>

#include "game/map/serial/TreeForms.h"

namespace {

constexpr float RANGE_SCALE = 100.0f;

bool IsUsableProbability(const STileIndexDesc& tile) {
    return std::isfinite(tile.start) && tile.start >= 0.0f;
}

// On reading, each tile's start holds the probability read from the file. A
// negative or non-finite probability would give a range that runs backwards
// or an infinite one; like a total of 0, it gives every tile an equal range.
void LayRanges(std::vector<STileIndexDesc>& tiles) {
    float sum = 0.0f;
    for (const STileIndexDesc& tile : tiles)
        sum += tile.start;
    float share = RANGE_SCALE / sum;
    const bool equalShares = !std::isfinite(sum) || !std::isfinite(share) ||
                             !std::all_of(tiles.begin(), tiles.end(), IsUsableProbability);
    if (equalShares)
        share = RANGE_SCALE / static_cast<float>(tiles.size());
    float running = 0.0f;
    for (STileIndexDesc& tile : tiles) {
        const float width = equalShares ? share : share * tile.start;
        tile.start = running;
        running += width;
        tile.end = running;
    }
}

}  // namespace

void STileIndexDesc::SerializeTree(IDataTree* tree) {
    SerializeTreeInt(tree, "index", index);
    if (tree->IsReading()) {
        SerializeTreeFloat(tree, "probability", start);
    } else {
        float probability = end - start;
        SerializeTreeFloat(tree, "probability", probability);
    }
}

void STileTypeDesc::SerializeTree(IDataTree* tree) {
    // A list the file leaves out keeps the ranges it has.
    if (SerializeItems(tree, "tiles", tiles) && tree->IsReading())
        LayRanges(tiles);
}

void STileMapsDesc::SerializeTree(IDataTree* tree) {
    SerializeTreeVec2(tree, "maps0", maps0);
    SerializeTreeVec2(tree, "maps1", maps1);
    SerializeTreeVec2(tree, "maps2", maps2);
    SerializeTreeVec2(tree, "maps3", maps3);
}
