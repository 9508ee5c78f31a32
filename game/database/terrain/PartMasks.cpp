/*
 * Serializes, converts and checksums the masks that the parts of an object share.
 */
#include "game/database/terrain/PartMasks.h"

#include "game/database/TreeForms.h"
#include "game/database/stats/ByteBuffer.h"
#include "game/database/stats/MapGeometry.h"

void SPartMasks::SerializeTree(IDataTree* tree) {
    SerializeGrid(tree, "Passability", Passability);
    SerializePoint(tree, "Origin", Origin);
    SerializeGrid(tree, "Visibility", Visibility);
    SerializePoint(tree, "VisOrigin", VisOrigin);
}

// Only the origins are converted; the grids stay as read. The conversion works in place, so a
// second call would convert converted values again.
void SPartMasks::ToMapPoints() {
    ToMapPoint(Origin);
    ToMapPoint(VisOrigin);
}

void SPartMasks::AddTo(CByteBuffer& image) const {
    Passability.AddTo(image);
    image.Add(Origin.x);
    image.Add(Origin.y);
    Visibility.AddTo(image);
    image.Add(VisOrigin.x);
    image.Add(VisOrigin.y);
}
