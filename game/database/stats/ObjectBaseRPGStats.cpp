/*
 * Adds the two masks and their origins to a static object's record: reads them, drops unusable
 * origin coordinates, then scales the origins to map points. Range checking happens on reading,
 * before the scaling, so its limit applies to the file's units.
 */
#include "game/database/stats/ObjectBaseRPGStats.h"

#include "game/database/TreeForms.h"
#include "game/database/stats/ByteBuffer.h"
#include "game/database/stats/MapGeometry.h"

namespace {

constexpr float MAX_COORDINATE_SQUARE = 100000000.0f;

// The square covers both signs with one comparison, and exactly 10000 is kept. Each coordinate is
// judged alone, so a bad x leaves y as it was.
void DropFarCoordinates(CVec2& point) {
    for (float* coordinate : {&point.x, &point.y})
        if (!(*coordinate * *coordinate <= MAX_COORDINATE_SQUARE))
            *coordinate = 0.0f;
}

}  // namespace

void SObjectBaseRPGStats::PostLoad() {
    SStaticObjectRPGStats::PostLoad();
    ToMapPoint(origin);
    ToMapPoint(VisOrigin);
}

int SObjectBaseRPGStats::SerializeTree(IDataTree* tree) {
    SStaticObjectRPGStats::SerializeTree(tree);
    SerializeGrid(tree, "passability", passability);
    SerializePoint(tree, "origin", origin);
    SerializePoint(tree, "VisOrigin", VisOrigin);
    SerializeGrid(tree, "visibility", visibility);
    SerializeChunk(tree, "CycledSound", CycledSound);
    SerializeChunk(tree, "AmbientSound", AmbientSound);
    if (tree->IsReading()) {
        DropFarCoordinates(origin);
        DropFarCoordinates(VisOrigin);
    }
    return 0;
}

int32_t SObjectBaseRPGStats::CalcCheckSum() const {
    CByteBuffer image;
    passability.AddTo(image);
    image.Add(origin.x);
    image.Add(origin.y);
    visibility.AddTo(image);
    image.Add(VisOrigin.x);
    image.Add(VisOrigin.y);
    // The lower level's value is the start of the Crc, and this level's own value supplies the
    // four bytes.
    return static_cast<int32_t>(
        Fold(image.Crc(0), static_cast<uint32_t>(SStaticObjectRPGStats::CalcCheckSum())));
}
