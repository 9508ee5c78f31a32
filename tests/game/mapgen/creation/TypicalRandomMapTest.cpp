// The data-set tool's typical set (8 by 8 patches, 3 by 3 nodes) as the
// generator takes it: its field sets give an area trees and inner tiles,
// and every link of its graph is joined. Whole maps of this size are the
// benchmark's; here the stages run only as far as each check needs.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "base/Crc32.h"
#include "base/TileConstants.h"
#include "game/map/info/TerrainSetLoading.h"
#include "game/mapgen/RandomMap.h"
#include "game/mapgen/creation/Stages.h"
#include "game/mapgen/fill/AreaFill.h"
#include "game/mapgen/fill/RowSpans.h"
#include "game/mapgen/records/RMFieldSet.h"
#include "game/mapgen/records/RMTemplate.h"
#include "game/mapgen/records/RecordLoader.h"
#include "tests/game/mapgen/creation/RandomMapServices.h"
#include "tests/game/mapgen/fill/FillTestSupport.h"
#include "tests/game/mapgen/fill/PlainRegionDistance.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/FolderFiles.h"

namespace {

constexpr const char* TYPICAL_MAP = "typical";
constexpr const char* TYPICAL_PICTURE = "maps\\typical_mission";
// A tile word no tileset of the set has: what the fill leaves it shows.
constexpr uint16_t UNFILLED = 0x00FF;
constexpr int AREA_TILES = 24;
constexpr int MAP_TILES = 32;

class TypicalRandomMapTest : public ::testing::Test, protected CRandomMapServices {
protected:
    void SetUp() override {
        ASSERT_TRUE(MountRandomMapData(TypicalRandomMapShape()));
        oMission = MakeRandomMapMission(TYPICAL_MAP, TYPICAL_PICTURE);
        Reseed();
    }

    SMissionStats oMission;
    CDebugOutputCapture oLog;
};

TEST_F(TypicalRandomMapTest, EveryFieldSetGivesAnAreaTreesAndFillsItsInside) {
    SRMTemplate plan;
    ASSERT_TRUE(LoadRMTemplate(RANDOM_MAP_TEMPLATE, "", false, 0, "Template", &plan));
    STilesetDesc tileset;
    ASSERT_TRUE(LoadTilesetDesc((plan.SeasonFolder + "tileset").c_str(), "tileset", tileset));
    for (const std::string& name : plan.Fields.Elements) {
        SCOPED_TRACE(name);
        SRMFieldSet fields;
        ASSERT_TRUE(LoadRMRecord(name, "", false, 0, FIELD_SET_ELEMENT, fields));
        CMapInfo map = MakeFillMap(MAP_TILES, MAP_TILES, UNFILLED);
        const int from = (MAP_TILES - AREA_TILES) / 2;
        const CPolygon region =
            TileRect(static_cast<float>(from), static_cast<float>(from),
                     static_cast<float>(from + AREA_TILES), static_cast<float>(from + AREA_TILES));
        ASSERT_TRUE(FillTiles(map, tileset, region, {}, fields.TilesShells, nullptr));
        ASSERT_TRUE(FillObjects(map, region, {}, fields.ObjectsShells, nullptr));
        // Every tile of the area, the deepest too, takes a tile of its shell.
        std::set<int> kinds;
        for (int row = 0; row < MAP_TILES; ++row) {
            for (int column = 0; column < MAP_TILES; ++column) {
                const int kind = TileAt(map, column, row) & 0xFF;
                const bool inside =
                    column >= from && column < from + AREA_TILES && row >= from && row < from + AREA_TILES;
                EXPECT_EQ(kind != UNFILLED, inside) << column << ", " << row;
                kinds.insert(kind);
            }
        }
        int trees = 0;
        for (const SMapObjectInfo& object : map.Objects)
            trees += object.Name == "Birch" ? 1 : 0;
        EXPECT_GT(trees, 0);
        EXPECT_EQ(trees, static_cast<int>(map.Objects.size()));
        // The wood's floor and stone lie in its inner shell only.
        if (name == RANDOM_MAP_WOOD) {
            EXPECT_TRUE(kinds.contains(1));
            EXPECT_TRUE(kinds.contains(3));
        }
    }
}

std::unique_ptr<SRandomMapBuild> MakeBuild(SMissionStats& mission, IRandomGen* random) {
    auto build = std::make_unique<SRandomMapBuild>();
    build->pMission = &mission;
    build->sContext = RANDOM_MAP_CONTEXT;
    build->nGraph = 0;
    build->nAngle = 0;
    build->pRandom = random;
    return build;
}

// Counts the cells the fill visits on a grid of the given cell size whose
// centres its depth puts elsewhere than the plain loops do.
size_t CountDepthsApart(const SAreaOutlines& outlines, float cellSize, int sizeX, int sizeY) {
    CAreaDistance area({outlines.region, outlines.holes});
    size_t apart = 0;
    VisitRegionCells(outlines.region, cellSize, sizeX, sizeY, [&](int column, int row) {
        const CVec2 centre = GetCellCentre(column, row, cellSize);
        const float plain = PlainRegionDistance(outlines.region, outlines.holes, centre);
        apart += std::bit_cast<uint32_t>(area.Get(centre)) == std::bit_cast<uint32_t>(plain) ? 0 : 1;
    });
    return apart;
}

// The fill measures every tile centre of each area as the plain loops over
// its roughened outlines do, so that the seed makes the same map whichever
// way its depths are found.
TEST_F(TypicalRandomMapTest, EveryAreaIsMeasuredAsThePlainLoopsMeasureIt) {
    auto build = MakeBuild(oMission, pRandom.Get());
    for (bool (*stage)(SRandomMapBuild&) :
         {CreateMapFromTemplate, FillDefaultField, AddTemplatePatches, PlaceUnits, AddLinks, FindAreas})
        ASSERT_TRUE(stage(*build));
    size_t indexed = 0;
    for (const CPolygon& area : build->oLayout.GetAreas()) {
        const SAreaOutlines outlines = GetAreaOutlines(*build, area);
        indexed += outlines.region.size() >= OUTLINE_INDEX_MIN_POINTS ? 1 : 0;
        EXPECT_EQ(CountDepthsApart(outlines, fMapCellSize, build->TilesX(), build->TilesY()), 0u);
    }
    // The areas' outlines are long enough to be indexed.
    EXPECT_GT(indexed, 0u);
}

// The checksums of the packed maps two seeds make: a change of any tile,
// height or object changes them, so a faster generator must keep them.
TEST_F(TypicalRandomMapTest, ASeedMakesThePackedMapItMadeBefore) {
    struct SCase {
        // Draws taken from the zero seed's generator before the creation.
        int draws;
        uint32_t crc;
    };
    for (const SCase& pinned : {SCase{0, 0x0E0F04E7u}, SCase{7, 0x41FFCDEFu}}) {
        SCOPED_TRACE(pinned.draws);
        Reseed();
        for (int i = 0; i < pinned.draws; ++i)
            pRandom->Get();
        ASSERT_TRUE(CreateRandomMap(&oMission, RANDOM_MAP_CONTEXT, 0, 0, 0, true, 0, nullptr, nullptr));
        const std::string bytes =
            ReadFileBytes(oFolder.Path() / "data" / "maps" / (std::string(TYPICAL_MAP) + ".cvm"));
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(Crc32(0, bytes.data(), bytes.size()), pinned.crc);
    }
}

TEST_F(TypicalRandomMapTest, EveryLinkOfTheGraphIsJoined) {
    auto build = MakeBuild(oMission, pRandom.Get());
    for (bool (*stage)(SRandomMapBuild&) :
         {CreateMapFromTemplate, FillDefaultField, AddTemplatePatches, PlaceUnits, AddLinks})
        ASSERT_TRUE(stage(*build));
    size_t roads = 0;
    size_t rivers = 0;
    for (const SRMGraphLink& link : build->oGraph.Links)
        ++(link.Type != 0 ? rivers : roads);
    EXPECT_GT(roads, 0u);
    EXPECT_GT(rivers, 0u);
    // Each node's patch brings one road and one river.
    const CMapInfo& map = build->oMap;
    EXPECT_EQ(map.Terrain.Roads.size(), build->oGraph.Nodes.size() + roads);
    EXPECT_EQ(map.Terrain.Rivers.size(), build->oGraph.Nodes.size() + rivers);
    EXPECT_EQ(oLog.Text().find("left out"), std::string::npos) << oLog.Text();
}

}  // namespace
