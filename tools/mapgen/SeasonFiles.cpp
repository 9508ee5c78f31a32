/*
 * Writes the season's files: the tileset with its texture, the crosset, the road level with its
 * profile, and the minimap parameters, then the field profile named by the field sets. Tiles,
 * terrain types and texture quarters share one index, 0 to 3, which the field sets' tile numbers
 * and the colours in Pictures use as well, so reordering one means reordering the others.
 */
#include "tools/mapgen/SeasonFiles.h"

#include <cstdint>
#include <string>

#include "game/map/info/MapInfo.h"
#include "game/map/terrainsets/CrossetDesc.h"
#include "game/map/terrainsets/TilesetDesc.h"
#include "game/mapgen/minimap/LayerSet.h"
#include "game/mapgen/records/RMLevelVSOParameter.h"
#include "game/mapgen/records/RMMiniMapCreateParameter.h"
#include "tools/mapgen/Pictures.h"
#include "tools/mapgen/RecordFiles.h"

namespace {

constexpr const char* TILESET_ELEMENT = "tileset";
constexpr const char* CROSSET_ELEMENT = "crosset";
constexpr const char* TILESET_TEXTURE_SUFFIX = "_h.dds";
constexpr const char* ROAD_LEVEL = "RoadLevel";
constexpr const char* ROAD_LEVEL_PROFILE = "RoadLevelProfile";
constexpr const char* PROFILE_EXTENSION = ".tga";
constexpr const char* TERRAIN_NAMES[RANDOM_MAP_TILES] = {"grass", "forest floor", "sand", "stone"};
constexpr int CROSS_KINDS = 12;
constexpr int PROFILE_WIDTH = 32;
constexpr int PROFILE_HEIGHT = 16;
constexpr float ROAD_LEVEL_HEIGHT = 1.0f;
// Entries 2 and 4 repeat the minimap colours of the river and road descriptions in
// GeneratorRecords; a colour changed there must be changed here too to keep them equal.
constexpr uint32_t LAYER_COLOURS[MINIMAP_LAYER_COUNT] = {0xFF808080, 0xFF603020, 0xFF3C64C8, 0xFFC8A050,
                                                         0xFFB48C50, 0xFF1E5A1E, 0xFF5A8C3C};
constexpr int WOOD_RADIUS = 2;
constexpr int MIN_ALPHA = 0x80;

// The texture's quarter q, corners clockwise from the top left.
STileMapsDesc Quarter(int q) {
    // Texture coordinates run from 0 to 1, so a quarter is 0.5 wide: q = 3 starts at (0.5, 0.5)
    // and ends at (1, 1).
    const float x = 0.5f * static_cast<float>(q % 2);
    const float y = 0.5f * static_cast<float>(q / 2);
    return {{x, y}, {x + 0.5f, y}, {x + 0.5f, y + 0.5f}, {x, y + 0.5f}};
}

// Nothing is put between the season folder and the name, so the folder's string must end in its
// own backslash.
std::string SeasonFile(const std::string& folder, const std::string& name) {
    return DataPath(folder, std::string(SEASON_FOLDERS[0]) + name);
}

bool WriteTerrainSets(const std::string& folder) {
    STilesetDesc tileset;
    tileset.name = "random";
    SCrossetDesc crosset;
    SCrossDesc cross;
    cross.name = "edge";
    for (int kind = 0; kind < CROSS_KINDS; ++kind) {
        SCrossTileTypeDesc tile;
        tile.name = "edge " + std::to_string(kind);
        // Twelve kinds share the four tiles in turn, so kind 5 uses tile 1, as kinds 1 and 9 do.
        tile.tiles = {{kind % RANDOM_MAP_TILES, 0.0f, 100.0f}};
        cross.crosstiles.push_back(tile);
    }
    crosset.crosses = {cross};
    for (int q = 0; q < RANDOM_MAP_TILES; ++q) {
        STerrTypeDesc type;
        type.name = TERRAIN_NAMES[q];
        type.tiles = {{q, 0.0f, 100.0f}};
        // Index of the one cross put into the crosset above.
        type.crosset = 0;
        type.priority = q;
        tileset.terrtypes.push_back(type);
        tileset.tilemaps.push_back(Quarter(q));
        crosset.tilemaps.push_back(Quarter(q));
    }
    return WriteRecordFile(SeasonFile(folder, "tileset.xml"), TILESET_ELEMENT, tileset) &&
           WriteRecordFile(SeasonFile(folder, "crosset.xml"), CROSSET_ELEMENT, crosset) &&
           WriteBytesFile(SeasonFile(folder, std::string("tileset") + TILESET_TEXTURE_SUFFIX),
                          MakeTilesetTextureDDS());
}

bool WriteRoadLevel(const std::string& folder) {
    SRMLevelVSOParameter level;
    // A storage name without extension; the picture itself is written below under the same name
    // with .tga added, and the two must agree.
    level.ProfileFileName = std::string(SEASON_FOLDERS[0]) + ROAD_LEVEL_PROFILE;
    level.Height = ROAD_LEVEL_HEIGHT;
    return WriteRecordFile(SeasonFile(folder, std::string(ROAD_LEVEL) + ".xml"), LEVEL_VSO_PARAMETER_ELEMENT,
                           level) &&
           WriteBytesFile(SeasonFile(folder, std::string(ROAD_LEVEL_PROFILE) + PROFILE_EXTENSION),
                          MakeHillProfileTGA(PROFILE_WIDTH, PROFILE_HEIGHT));
}

bool WriteMiniMapParameters(const std::string& folder) {
    SRMMiniMapCreateParameter parameters;
    parameters.Layers.resize(MINIMAP_LAYER_COUNT);
    for (size_t i = 0; i < parameters.Layers.size(); ++i) {
        parameters.Layers[i].Color = LAYER_COLOURS[i];
        parameters.Layers[i].BorderColor = LAYER_COLOURS[i];
    }
    parameters.WoodRadius = WOOD_RADIUS;
    parameters.MinAlpha = MIN_ALPHA;
    return WriteRecordFile(DataPath(folder, MiniMapParametersFileName(SEASON_FOLDERS[0])),
                           MINIMAP_PARAMETERS_ELEMENT, parameters);
}

}  // namespace

bool WriteSeasonFiles(const std::string& folder) {
    // The field profile's path comes from FIELD_PROFILE alone, without SeasonFile, because
    // FieldSet stores that same name as the profile of its records.
    return WriteTerrainSets(folder) && WriteRoadLevel(folder) && WriteMiniMapParameters(folder) &&
           WriteBytesFile(DataPath(folder, std::string(FIELD_PROFILE) + PROFILE_EXTENSION),
                          MakeHillProfileTGA(PROFILE_WIDTH, PROFILE_HEIGHT));
}
