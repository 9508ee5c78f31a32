/*
 * Picks and finds part numbers in lists grouped by kind, and serializes and converts the raw
 * numbers, points and vectors of terrain records. PickOfKind and KindHolding share one coding, in
 * which the position of a list in the span decides its kind bit, so callers must pass their lists
 * in a fixed order.
 */
#include "game/database/terrain/TerrainForms.h"

#include <algorithm>

#include "game/database/TreeForms.h"
#include "game/database/stats/MapGeometry.h"
#include "platform/crt/Rand.h"

namespace {

// The square root of two, as the point conversion uses it.
const float HEIGHT_SCALE = 1.0f / 0.70710677f;

}  // namespace

int32_t PickNumber(const std::vector<int32_t>& numbers, unsigned* index) {
    if (numbers.empty())
        return NO_PART;
    const size_t count = numbers.size();
    if (index == nullptr)
        return numbers[static_cast<size_t>(NCrt::rand()) % count];
    *index = static_cast<unsigned>(*index % count);
    return numbers[*index];
}

bool HoldsNumber(const std::vector<int32_t>& numbers, int32_t value) {
    return std::find(numbers.begin(), numbers.end(), value) != numbers.end();
}

int32_t PickOfKind(PartLists lists, int32_t kind, unsigned* index) {
    // Kinds are compared whole, not bit by bit: kind 4 selects list 2, while 0, 3 or -1 select
    // nothing.
    for (size_t list = 0; list < lists.size(); ++list)
        if (kind == int32_t{1} << list)
            return PickNumber(*lists[list], index);
    return NO_PART;
}

int32_t KindHolding(PartLists lists, int32_t value) {
    for (size_t list = 0; list < lists.size(); ++list)
        if (HoldsNumber(*lists[list], value))
            return int32_t{1} << list;
    return NO_PART;
}

void SerializeRawNumber(IDataTree* tree, const char* name, int32_t& value) {
    SerializeTreeRaw4(tree, name, value);
}

void SerializePoints(IDataTree* tree, const char* name, std::vector<CVec2>& points) {
    SerializeItems(tree, name, points, [](IDataTree* itemTree, CVec2& point) {
        SerializeChunk(itemTree, "x", point.x);
        SerializeChunk(itemTree, "y", point.y);
    });
}

void ToMapVector(CVec3& vector) {
    vector.x = ToMapCoordinate(vector.x);
    vector.y = ToMapCoordinate(vector.y);
    vector.z *= HEIGHT_SCALE;
}
