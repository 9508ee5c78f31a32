/*
 * Exchanges a crosset with a data tree from the top down: crosses, then their tiles by kind, then
 * each tile's ranges and name.
 */
#include "game/map/terrainsets/CrossetDesc.h"

#include "game/map/serial/TreeForms.h"

void SCrossTileTypeDesc::SerializeTree(IDataTree* tree) {
    STileTypeDesc::SerializeTree(tree);
    SerializeTreeString(tree, "name", name);
}

void SCrossDesc::SerializeTree(IDataTree* tree) {
    SerializeTreeString(tree, "name", name);
    SerializeItems(tree, "crosstiles", crosstiles);
}

void SCrossetDesc::SerializeTree(IDataTree* tree) {
    SerializeItems(tree, "crosses", crosses);
    SerializeItems(tree, "tilemaps", tilemaps);
}
