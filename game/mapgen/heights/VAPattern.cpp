/*
 * Saves a pattern to binary and tree form, and builds its height grid by sweeping a gradient's
 * profile round the grid's centre. The two serializers pass the same three members to shared
 * helpers, while the builder fills only the grid, so position and ratio have to be set apart from
 * it.
 */
#include "game/mapgen/heights/VAPattern.h"

#include <cmath>

#include "game/map/serial/SaverForms.h"
#include "game/mapgen/heights/FloatGridForms.h"

namespace {

constexpr ChunkID CHUNK_PATTERN_POS = 1;
constexpr ChunkID CHUNK_PATTERN_RATIO = 2;
constexpr ChunkID CHUNK_PATTERN_HIGHTS = 3;

}  // namespace

int SVAPattern::SerializeTree(IDataTree* tree) {
    SerializeTreeIntPoint(tree, "Pos", Pos);
    SerializeChunk(tree, "Ratio", Ratio);
    SerializeTreeFloatGrid(tree, "Hights", Hights);
    return 0;
}

int SVAPattern::Serialize(IStructureSaver* saver) {
    SerializeRaw8(saver, CHUNK_PATTERN_POS, &Pos);
    SerializeChunk(saver, CHUNK_PATTERN_RATIO, Ratio);
    SerializeFloatGrid(saver, CHUNK_PATTERN_HIGHTS, Hights);
    return 0;
}

bool SVAPattern::CreateFromGradient(const SVAGradient& gradient, int count, float weight) {
    if (count < 1) {
        Hights.Clear();
        return true;
    }
    Hights.SetSizes(count, count);
    // With a count of 5, half is 2 and indices 0 to 4 become -1, -0.5, 0, 0.5 and 1. The middle of
    // each edge lies at radius 1 and is written; the corners, at about 1.41, are passed over.
    const float half = static_cast<float>(count - 1) * 0.5f;
    const float inverseHalf = 1.0f / half;
    const float range = gradient.Range.y - gradient.Range.x;
    for (int i = 0; i < count; ++i) {
        const float dy = inverseHalf * (static_cast<float>(i) - half);
        for (int j = 0; j < count; ++j) {
            const float dx = inverseHalf * (static_cast<float>(j) - half);
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r <= 1.0f)
                Hights(i, j) = weight * gradient.GetValue(r * range);
        }
    }
    return true;
}
