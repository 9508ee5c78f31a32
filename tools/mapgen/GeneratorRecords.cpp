/*
 * Builds small records in memory and writes each as an XML file, with a one-line Lua script beside
 * the template. The records refer to one another by storage name: the template names the graph,
 * field sets, stripes, setting and script, the graph's nodes name the container, and the container
 * names the patch maps, so a name must be the same where it is written and where it is used. A
 * failed write ends its writer at once, leaving the files written before it.
 */
#include "tools/mapgen/GeneratorRecords.h"

#include <cstdio>
#include <string>
#include <vector>

#include "base/IntRect.h"
#include "game/map/info/MapInfo.h"
#include "game/map/stripes/VectorStripeObjectDesc.h"
#include "game/map/terrain/TerrainInfo.h"
#include "game/mapgen/records/RMContainer.h"
#include "game/mapgen/records/RMContext.h"
#include "game/mapgen/records/RMFieldSet.h"
#include "game/mapgen/records/RMGraph.h"
#include "game/mapgen/records/RMSetting.h"
#include "game/mapgen/records/RMTemplate.h"
#include "game/mapgen/records/UnitClassNames.h"
#include "tools/mapgen/RecordFiles.h"
#include "tools/mapgen/SeasonFiles.h"
#include "tools/mapgen/WeightedLists.h"

namespace {

constexpr const char* TEMPLATE_ELEMENT = "Template";
constexpr const char* GRAPH_ELEMENT = "Graph";
constexpr const char* CONTAINER_ELEMENT = "Container";
constexpr const char* RECORD_EXTENSION = ".xml";
// The order sets each side's index: WriteTemplate reaches its creations as Units[0] and Units[1],
// and WriteChapterRecords makes one placeholder table per entry, so there must be at least two
// names here.
constexpr const char* PARTIES[] = {"USSR", "German"};
// Objects of the sample database.
constexpr const char* TREE_OBJECT = "Birch";
constexpr const char* PLACEHOLDER_UNIT = "Crate";
constexpr const char* PLACEHOLDER_CLASS = "transport civilian auto";
constexpr const char* SCRIPT_TEXT = "-- The random map's own script.\n";
constexpr float FIELD_HEIGHT = 3.0f;
// Shell widths count tiles inward from an area's border. An inner shell
// reaches as deep as the largest map goes, so it takes all the rest.
constexpr float BORDER_SHELL_TILES = 2.0f;
constexpr float WOOD_EDGE_TILES = 1.0f;
constexpr float INNER_SHELL_TILES = static_cast<float>(MAX_MAP_PATCHES * PATCH_TILES);

std::string RecordPath(const std::string& folder, const char* name) {
    return DataPath(folder, std::string(name) + RECORD_EXTENSION);
}

// One entry per side with just its name filled in; WriteTemplate adds the appear points itself.
// Resize must come before the loop, which writes by index.
SUnitCreationList PartyCreations() {
    SUnitCreationList creations;
    creations.Resize(std::size(PARTIES));
    for (size_t i = 0; i < std::size(PARTIES); ++i)
        creations.Units[i].PartyName = PARTIES[i];
    return creations;
}

SRMTileSetShell TileShell(float width, const std::vector<std::pair<int32_t, int32_t>>& tiles) {
    SRMTileSetShell shell;
    shell.Width = width;
    shell.Tiles = Weighted(tiles);
    return shell;
}

SRMObjectSetShell ObjectShell(float width, int32_t between, float ratio) {
    SRMObjectSetShell shell;
    shell.Objects = Weighted<std::string>({{TREE_OBJECT, 1}});
    shell.Width = width;
    shell.BetweenDistance = between;
    shell.Ratio = ratio;
    return shell;
}

SRMFieldSet FieldSet(const std::vector<SRMTileSetShell>& tiles, const SRMObjectSetShell& objects) {
    SRMFieldSet fields;
    fields.TilesShells = tiles;
    fields.ObjectsShells = {objects};
    fields.ProfileFileName = FIELD_PROFILE;
    fields.Height = FIELD_HEIGHT;
    fields.SeasonFolder = SEASON_FOLDERS[0];
    return fields;
}

SVectorStripeObjectDesc StripeDescription(int type, float passability, uint32_t colour) {
    SVectorStripeObjectDesc desc;
    desc.Type = type;
    desc.Passability = passability;
    desc.MiniMapCenterColor = colour;
    desc.MiniMapBorderColor = colour;
    return desc;
}

// Node (i, j) of the grid, its share of the map's tiles.
SIntRect NodeRect(const SRandomMapDataShape& shape, int i, int j) {
    // Multiplying before dividing spreads the remainder, and a node's right edge is the same
    // expression as the next one's left edge, so no tile is lost or shared. Eight patches are 128
    // tiles; split among three nodes they give edges 0, 42, 85 and 128, so widths of 42, 43 and
    // 43.
    const int tilesX = shape.patches.x * PATCH_TILES;
    const int tilesY = shape.patches.y * PATCH_TILES;
    return {i * tilesX / shape.nodes.x, j * tilesY / shape.nodes.y, (i + 1) * tilesX / shape.nodes.x,
            (j + 1) * tilesY / shape.nodes.y};
}

void AddLinks(std::vector<SRMGraphLink>& links, int from, int to) {
    for (const auto& [type, desc] : {std::pair{0, RANDOM_MAP_ROAD}, std::pair{1, RANDOM_MAP_RIVER}}) {
        SRMGraphLink link;
        link.Link = {from, to};
        link.Type = type;
        link.Desc = desc;
        links.push_back(link);
    }
}

}  // namespace

// Fully passable, where the river below has passability 0. The patch maps' stripes are made from
// these same two functions, so a change here reaches the description files and the maps together.
SVectorStripeObjectDesc RoadDescription() { return StripeDescription(0, 1.0f, 0xFFB48C50); }

SVectorStripeObjectDesc RiverDescription() { return StripeDescription(1, 0.0f, 0xFF3C64C8); }

bool WriteGraph(const std::string& folder, const SRandomMapDataShape& shape) {
    // At least one node each way keeps NodeRect from dividing by zero, and no more nodes than
    // patches keeps each rectangle at least one patch, 16 tiles, wide and high.
    if (shape.nodes.x < 1 || shape.nodes.y < 1 || shape.patches.x < shape.nodes.x ||
        shape.patches.y < shape.nodes.y) {
        std::fprintf(stderr,
                     "make_random_map_data: %d by %d nodes leave a node without a patch of %d by %d\n",
                     shape.nodes.x, shape.nodes.y, shape.patches.x, shape.patches.y);
        return false;
    }
    SRMGraph graph;
    graph.Size = shape.patches;
    graph.SeasonFolder = SEASON_FOLDERS[0];
    for (int j = 0; j < shape.nodes.y; ++j) {
        for (int i = 0; i < shape.nodes.x; ++i) {
            SRMGraphNode node;
            node.Rect = NodeRect(shape, i, j);
            node.Container = RANDOM_MAP_CONTAINER;
            // Row by row, so that node (i, j) gets the index j * nodes.x + i, by which the links
            // below name it.
            graph.Nodes.push_back(node);
        }
    }
    // Each patch has two ends of a road and two of a river, so a node can
    // be joined to two neighbours: the links wind through the rows, west to
    // east, then east to west in the next.
    int previous = -1;
    for (int j = 0; j < shape.nodes.y; ++j) {
        for (int k = 0; k < shape.nodes.x; ++k) {
            // Odd rows run backwards, so each step goes to a side neighbour or to the node
            // straight below. With 3 by 3 nodes the path is 0, 1, 2, 5, 4, 3, 6, 7, 8: eight
            // steps, sixteen links.
            const int i = j % 2 == 0 ? k : shape.nodes.x - 1 - k;
            const int index = j * shape.nodes.x + i;
            if (previous >= 0)
                AddLinks(graph.Links, previous, index);
            previous = index;
        }
    }
    return WriteRecordFile(RecordPath(folder, RANDOM_MAP_GRAPH), GRAPH_ELEMENT, graph);
}

bool WriteTemplate(const std::string& folder, const SRandomMapDataShape& shape) {
    SRMTemplate record;
    record.Fields = Weighted<std::string>({{RANDOM_MAP_MEADOW, 3}, {RANDOM_MAP_WOOD, 1}});
    record.Graphs = Weighted<std::string>({{RANDOM_MAP_GRAPH, 1}});
    SRMVSODesc road;
    road.Desc = RANDOM_MAP_ROAD;
    SRMVSODesc river;
    river.Desc = RANDOM_MAP_RIVER;
    record.VSO = Weighted<SRMVSODesc>({{road, 1}, {river, 1}});
    record.Size = shape.patches;
    record.SeasonFolder = SEASON_FOLDERS[0];
    record.Place = RANDOM_MAP_SETTING;
    record.DefaultFieldIndex = 0;
    record.Scripts = RANDOM_MAP_SCRIPT;
    record.Diplomacies = {0, 1, 2};
    record.UnitCreations = PartyCreations();
    // An aviation appear point for each side, so that turning the map shows.
    const float tiles = static_cast<float>(shape.patches.x * PATCH_TILES);
    // The sides' points lie at opposite ends of the map's x axis, at 64 units a tile: 0 and 2048
    // for the miniature's 32 tiles.
    record.UnitCreations.Units[0].Aviation.AppearPoints = {CVec3{0.0f, 0.0f, 0.0f}};
    record.UnitCreations.Units[1].Aviation.AppearPoints = {CVec3{64.0f * tiles, 0.0f, 0.0f}};
    record.ChapterName = "random";
    // The length leaves out the terminating zero, which must not end up in the script file.
    const std::vector<uint8_t> script(SCRIPT_TEXT, SCRIPT_TEXT + std::char_traits<char>::length(SCRIPT_TEXT));
    return WriteRecordFile(RecordPath(folder, RANDOM_MAP_TEMPLATE), TEMPLATE_ELEMENT, record) &&
           WriteBytesFile(DataPath(folder, std::string(RANDOM_MAP_SCRIPT) + ".lua"), script);
}

bool WriteChapterRecords(const std::string& folder) {
    SRMSetting setting;
    // The template's wood in another case, which must not be added twice.
    setting.Fields = Weighted<std::string>({{"Random\\Wood", 2}});
    SRMContext context;
    for (int level = 0; level < RANDOM_MAP_LEVELS; ++level) {
        SRMTemplateUnitsTable table;
        table.UnitCreation = PartyCreations();
        table.PlaceHolders.resize(std::size(PARTIES));
        // One table per side, in the order of PARTIES, each with a single class. The unit's weight
        // is 1 at level 0 and 2 at level 1, so the two levels' records differ.
        for (CPlaceHolderTable& holders : table.PlaceHolders)
            holders[UnitClassCode(PLACEHOLDER_CLASS)] =
                Weighted<std::string>({{PLACEHOLDER_UNIT, 1 + level}});
        table.RandomMissionBonus = {{PLACEHOLDER_UNIT, 1}};
        context.Levels.push_back(table);
    }
    return WriteRecordFile(RecordPath(folder, RANDOM_MAP_SETTING), SETTING_ELEMENT, setting) &&
           WriteRecordFile(RecordPath(folder, RANDOM_MAP_CONTEXT), CONTEXT_ELEMENT, context);
}

bool WriteContainer(const std::string& folder) {
    SRMContainer container;
    // The order gives the patches their indices, 0 for west to east and 1 for north to south,
    // which DirectionPatches below refers to.
    for (const char* fileName : {RANDOM_MAP_PATCH_WEST_EAST, RANDOM_MAP_PATCH_NORTH_SOUTH}) {
        SRMPatch patch;
        patch.Size = {1, 1};
        patch.FileName = fileName;
        patch.Place = RANDOM_MAP_SETTING;
        container.Patches.push_back(patch);
    }
    // Nodes facing north or south lie side by side, so their stripes run
    // west to east; turned a quarter, north to south.
    container.DirectionPatches = {{{0}, {1}, {0}, {1}}};
    container.Size = {1, 1};
    container.SeasonFolder = SEASON_FOLDERS[0];
    return WriteRecordFile(RecordPath(folder, RANDOM_MAP_CONTAINER), CONTAINER_ELEMENT, container);
}

bool WriteFieldSets(const std::string& folder) {
    // The meadow's two-tile border mixes in tile 2 at a weight of 1 to 3, and the rest is tile 0.
    // The wood has a one-tile edge of tile 0 around tiles 1 and 3, with a smaller tree distance
    // and a higher ratio.
    SRMFieldSet meadow =
        FieldSet({TileShell(BORDER_SHELL_TILES, {{0, 3}, {2, 1}}), TileShell(INNER_SHELL_TILES, {{0, 1}})},
                 ObjectShell(INNER_SHELL_TILES, 4, 0.1f));
    SRMFieldSet wood =
        FieldSet({TileShell(WOOD_EDGE_TILES, {{0, 1}}), TileShell(INNER_SHELL_TILES, {{1, 2}, {3, 1}})},
                 ObjectShell(INNER_SHELL_TILES, 1, 0.6f));
    return WriteRecordFile(RecordPath(folder, RANDOM_MAP_MEADOW), FIELD_SET_ELEMENT, meadow) &&
           WriteRecordFile(RecordPath(folder, RANDOM_MAP_WOOD), FIELD_SET_ELEMENT, wood);
}

bool WriteStripeDescriptions(const std::string& folder) {
    // Held in variables because WriteRecordFile takes a non-const reference, to which a returned
    // temporary cannot bind.
    SVectorStripeObjectDesc road = RoadDescription();
    SVectorStripeObjectDesc river = RiverDescription();
    return WriteRecordFile(RecordPath(folder, RANDOM_MAP_ROAD), VSO_DESCRIPTION_ELEMENT, road) &&
           WriteRecordFile(RecordPath(folder, RANDOM_MAP_RIVER), VSO_DESCRIPTION_ELEMENT, river);
}
