// Object filling of a 4 by 4 tile map (8 by 8 half tiles) with a tree the
// objects database made here knows: the density drawn per cell, where a
// tree lands, what the occupancy grid refuses, and the draws.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/database/ObjectKinds.h"
#include "game/database/stats/ObjectBaseRPGStats.h"
#include "tests/game/mapgen/fill/FillTestSupport.h"
#include "tests/support/FakeObjectsDB.h"

namespace {

constexpr int OBJECT_MAP_TILES = 4;
constexpr int CELLS = 2 * OBJECT_MAP_TILES;
// Draws that pass and fail u ≤ 1/4 by the least step.
constexpr uint32_t QUARTER_PASSES = 1073741823;
constexpr uint32_t QUARTER_FAILS = 1073741824;

COccupancyGrid FreeGrid() {
    COccupancyGrid grid;
    grid.SetSizes(CELLS, CELLS);
    return grid;
}

SRMObjectSetShell TreeShell(int32_t betweenDistance = 2, int32_t weight = 1) {
    SRMObjectSetShell shell;
    shell.Objects.Elements = {"tree"};
    shell.Objects.Weights = {weight};
    shell.Width = 99;
    shell.BetweenDistance = betweenDistance;
    shell.Ratio = 1.0f;
    return shell;
}

class ObjectFillTest : public testing::Test {
protected:
    ObjectFillTest() { AddTree({5.0f, 7.0f}); }

    void AddTree(CVec2 origin) {
        auto record = std::make_unique<SObjectRPGStats>();
        record->passability.SetSizes(2, 2);
        for (int y = 0; y < 2; ++y)
            record->passability.Row(y)[0] = record->passability.Row(y)[1] = 1;
        record->origin = origin;
        pDatabase->Add("tree", GAME_TYPE_OBJECT, std::move(record));
    }

    CScriptedRandomSlot oRandom;
    CRefPtr<CFakeObjectsDB> pDatabase = new CFakeObjectsDB;
    CRegistrySlot oDatabaseSlot{SINGLETON_OBJECTS_DB, pDatabase};
    CMapInfo oMap = MakeFillMap(OBJECT_MAP_TILES, OBJECT_MAP_TILES);
    std::vector<CPolygon> vNoHoles;
    CPolygon vWholeMap = TileRect(0, 0, OBJECT_MAP_TILES, OBJECT_MAP_TILES);
};

TEST_F(ObjectFillTest, ATreeGoesWhereTheDrawIsAtMostRatioOverTheSquaredSpacing) {
    // Cell after cell: a passing draw and the name's draw, then a failing one.
    oRandom.pRandom->SetScript({QUARTER_PASSES, 0, QUARTER_FAILS});

    ASSERT_TRUE(FillObjects(oMap, vWholeMap, vNoHoles, {TreeShell()}, nullptr));
    ASSERT_EQ(oMap.Objects.size(), size_t{CELLS * CELLS / 2});
    EXPECT_EQ(oRandom.pRandom->Draws(), size_t{CELLS * CELLS / 2 * 3});
    for (size_t i = 0; i < oMap.Objects.size(); ++i) {
        // The cell's centre in object units, snapped to 32 from the origin.
        const int cell = 2 * static_cast<int>(i);
        const CVec3 expected = {32.0f * static_cast<float>(cell % CELLS) + 5.0f,
                                32.0f * static_cast<float>(cell / CELLS) + 7.0f, 0.0f};
        EXPECT_EQ(oMap.Objects[i].Position.x, expected.x) << "object " << i;
        EXPECT_EQ(oMap.Objects[i].Position.y, expected.y) << "object " << i;
    }
    const SMapObjectInfo& tree = oMap.Objects.front();
    EXPECT_EQ(tree.Name, "tree");
    EXPECT_EQ(tree.Position.z, 0.0f);
    EXPECT_EQ(tree.Direction, 0);
    EXPECT_EQ(tree.Player, 0);
    EXPECT_EQ(tree.ScriptID, -1);
    EXPECT_EQ(tree.HP, 1.0f);
    EXPECT_EQ(tree.FrameIndex, -1);
    EXPECT_EQ(tree.Link, (SMapObjectLink{0, true, 0}));
}

TEST_F(ObjectFillTest, AShellThatCannotPlaceDrawsNothing) {
    struct SShellCase {
        const char* name;
        SRMObjectSetShell shell;
    };
    SRMObjectSetShell noObjects = TreeShell();
    noObjects.Objects = {};
    const SShellCase cases[] = {
        {"spacing 0", TreeShell(0)},
        {"negative spacing", TreeShell(-2)},
        {"no objects", noObjects},
        {"total weight 0", TreeShell(2, 0)},
    };
    for (const SShellCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        ASSERT_TRUE(FillObjects(oMap, vWholeMap, vNoHoles, {tested.shell}, nullptr));
        EXPECT_TRUE(oMap.Objects.empty());
        EXPECT_EQ(oRandom.pRandom->Draws(), 0u);
    }
}

TEST_F(ObjectFillTest, TheGridRefusesTakenCellsAndFootprintsPastIt) {
    COccupancyGrid grid = FreeGrid();
    // Every draw passes: each tree takes 2 by 2 cells from its own, and the
    // cells it took refuse the trees after it.
    oRandom.pRandom->SetScript({0});

    ASSERT_TRUE(FillObjects(oMap, vWholeMap, vNoHoles, {TreeShell()}, &grid));
    ASSERT_EQ(oMap.Objects.size(), size_t{CELLS * CELLS / 4});
    for (size_t i = 0; i < oMap.Objects.size(); ++i) {
        EXPECT_EQ(oMap.Objects[i].Position.x, 64.0f * static_cast<float>(i % 4) + 5.0f) << "object " << i;
        EXPECT_EQ(oMap.Objects[i].Position.y, 64.0f * static_cast<float>(i / 4) + 7.0f) << "object " << i;
    }
    COccupancyGrid taken;
    taken.SetSizes(CELLS, CELLS, 1);
    EXPECT_EQ(grid, taken);

    // The last column's trees would reach one cell past the grid.
    CMapInfo map = MakeFillMap(OBJECT_MAP_TILES, OBJECT_MAP_TILES);
    grid = FreeGrid();
    ASSERT_TRUE(FillObjects(map, TileRect(OBJECT_MAP_TILES - 0.5f, 0, OBJECT_MAP_TILES, OBJECT_MAP_TILES),
                            vNoHoles, {TreeShell()}, &grid));
    EXPECT_TRUE(map.Objects.empty());
    EXPECT_EQ(grid, FreeGrid());
}

TEST_F(ObjectFillTest, ATreeSnappedOffTheMapOrUnknownIsNotPlaced) {
    oRandom.pRandom->SetScript({0});
    // From this origin the last column's cells snap to x = 268, past 256.
    AddTree({300.0f, 7.0f});
    ASSERT_TRUE(FillObjects(oMap, TileRect(OBJECT_MAP_TILES - 0.5f, 0, OBJECT_MAP_TILES, OBJECT_MAP_TILES),
                            vNoHoles, {TreeShell()}, nullptr));
    EXPECT_TRUE(oMap.Objects.empty());

    SRMObjectSetShell unknown = TreeShell();
    unknown.Objects.Elements = {"rock"};
    ASSERT_TRUE(FillObjects(oMap, vWholeMap, vNoHoles, {unknown}, nullptr));
    EXPECT_TRUE(oMap.Objects.empty());
}

TEST_F(ObjectFillTest, AHoleAndTheMapsOutsideGetNoTree) {
    oRandom.pRandom->SetScript({0});
    const std::vector<CPolygon> holes = {TileRect(1, 1, 3, 3)};

    EXPECT_FALSE(FillObjects(oMap, TileRect(5, 0, 7, 2), vNoHoles, {TreeShell()}, nullptr));
    ASSERT_TRUE(FillObjects(oMap, vWholeMap, holes, {TreeShell()}, nullptr));
    // Cells 2 to 5 of each row and column lie in the hole.
    EXPECT_EQ(oMap.Objects.size(), size_t{CELLS * CELLS - 16});
    for (const SMapObjectInfo& tree : oMap.Objects) {
        const int column = static_cast<int>(tree.Position.x) / 32;
        const int row = static_cast<int>(tree.Position.y) / 32;
        EXPECT_FALSE(column >= 2 && column < 6 && row >= 2 && row < 6) << column << ", " << row;
    }
}

}  // namespace
