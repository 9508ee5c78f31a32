/*
 * Exchanges ranges and rectangles with the tree and converts rectangles to map units.
 */
#include "game/database/stats/ShapeForms.h"

#include "game/database/TreeForms.h"
#include "game/database/stats/MapGeometry.h"

void SRange::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "Min", Min);
    SerializeChunk(tree, "Max", Max);
}

void SRect::SerializeTree(IDataTree* tree) {
    SerializePoint(tree, "Center", Center);
    SerializePoint(tree, "HalfSize", HalfSize);
}

void ToMapRect(SRect& rect) {
    ToMapPoint(rect.Center);
    // The half size is rounded like a position: 0 stays 0 and 10 becomes 14.
    ToMapPoint(rect.HalfSize);
}
