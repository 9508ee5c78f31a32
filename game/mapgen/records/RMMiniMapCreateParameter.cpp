/*
 * Stores and restores the minimap drawing settings, by key in a tree or by number in binary
 * chunks, and builds the path of a season's settings file. The layer list goes through the record
 * list helpers, the shared settings through one call each.
 */
#include "game/mapgen/records/RMMiniMapCreateParameter.h"

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"

namespace {

constexpr ChunkID CHUNK_LAYERS = 1;
// Numbering jumps from 1 to 3, and closing the gap would shift every later member away from its
// stored number.
constexpr ChunkID CHUNK_WOOD_RADIUS = 3;
constexpr ChunkID CHUNK_TERRAIN_SHADE_RATIO = 4;
constexpr ChunkID CHUNK_SHOW_ALL_BUILDINGS_PASSABILITY = 5;
constexpr ChunkID CHUNK_SHOW_TERRAIN_SHADES = 6;
constexpr ChunkID CHUNK_MIN_ALPHA = 7;
constexpr ChunkID CHUNK_BRIDGE_WIDTH = 8;

}  // namespace

int SRMMiniMapCreateParameter::SerializeTree(IDataTree* tree) {
    SerializeTreeRecordVector(tree, "Layers", Layers);
    SerializeTreeInt(tree, "WoodRadius", WoodRadius);
    SerializeTreeFloat(tree, "TerrainShadeRatio", TerrainShadeRatio);
    SerializeTreeBool(tree, "ShowAllBuildingsPassability", ShowAllBuildingsPassability);
    SerializeTreeBool(tree, "ShowTerrainShades", ShowTerrainShades);
    SerializeTreeInt(tree, "MinAlpha", MinAlpha);
    SerializeTreeInt(tree, "BridgeWidth", BridgeWidth);
    return 0;
}

int SRMMiniMapCreateParameter::Serialize(IStructureSaver* saver) {
    SerializeRecordVector(saver, CHUNK_LAYERS, Layers);
    SerializeChunk(saver, CHUNK_WOOD_RADIUS, WoodRadius);
    SerializeChunk(saver, CHUNK_TERRAIN_SHADE_RATIO, TerrainShadeRatio);
    SerializeChunk(saver, CHUNK_SHOW_ALL_BUILDINGS_PASSABILITY, ShowAllBuildingsPassability);
    SerializeChunk(saver, CHUNK_SHOW_TERRAIN_SHADES, ShowTerrainShades);
    SerializeChunk(saver, CHUNK_MIN_ALPHA, MinAlpha);
    SerializeChunk(saver, CHUNK_BRIDGE_WIDTH, BridgeWidth);
    return 0;
}

std::string MiniMapParametersFileName(const std::string& seasonFolder) {
    // Plain joining with no separator added: "winter/" gives "winter/minimap.xml", but "winter"
    // would give "winterminimap.xml".
    return seasonFolder + "minimap.xml";
}
