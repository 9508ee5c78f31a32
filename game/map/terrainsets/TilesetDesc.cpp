/*
 * Exchanges a tileset with a data tree, each terrain type adding its own properties to the tile
 * list handled by its base.
 */
#include "game/map/terrainsets/TilesetDesc.h"

#include "game/map/serial/TreeForms.h"

void STerrTypeDesc::SerializeTree(IDataTree* tree) {
    SerializeTreeString(tree, "name", name);
    // On reading, the base also turns probabilities into ranges: 1 and 3 become 0 to 25 and 25 to
    // 100.
    STileTypeDesc::SerializeTree(tree);
    SerializeTreeInt(tree, "crosset", crosset);
    SerializeTreeInt(tree, "priority", priority);
    SerializeTreeFloat(tree, "passability", passability);
    SerializeTreeInt(tree, "AIClasses", AIClasses);
    SerializeTreeBool(tree, "MicroTexture", MicroTexture);
    SerializeTreeFloat(tree, "SoundVolume", SoundVolume);
    SerializeTreeBool(tree, "CanEntrench", CanEntrench);
    SerializeTreeString(tree, "LoopedAmbientSound", LoopedAmbientSound);
    SerializeTreeString(tree, "AmbientSound", AmbientSound);
    SerializeTreeByte(tree, "SoilParams", SoilParams);
}

void STilesetDesc::SerializeTree(IDataTree* tree) {
    SerializeTreeString(tree, "name", name);
    SerializeItems(tree, "terrtypes", terrtypes);
    SerializeItems(tree, "tilemaps", tilemaps);
}
