// Object footprints on a 4 by 4 occupancy grid, with the objects database
// made here: which objects have a footprint, where it lies, which cells the
// clip rectangle and the grid let through, and what a test of a new object
// finds.
#include "game/mapgen/placing/Footprints.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/database/ObjectKinds.h"
#include "game/database/stats/ObjectBaseRPGStats.h"
#include "game/database/terrain/FenceRPGStats.h"
#include "tests/support/FakeObjectsDB.h"
#include "tests/support/RegistrySlot.h"

namespace {

// The tests place objects at world positions, stamp or probe their masks on a small grid, and
// compare the result with a text picture of the cells. Grid turns such a picture into a grid and
// Picture turns it back, so a whole grid is checked at once and a stray write shows. Stamping
// writes a value under the blocked mask cells; testing looks for that value there and reports it
// through the probe's hit flag.
constexpr int GRID_SIZE = 4;
constexpr uint8_t VALUE = 5;
constexpr SIntRect WHOLE_GRID = {0, 0, GRID_SIZE, GRID_SIZE};

// A plain object's record whose mask has the rows given, '1' blocked.
std::unique_ptr<SObjectRPGStats> MaskRecord(std::initializer_list<const char*> rows,
                                            CVec2 origin = {0.0f, 0.0f}) {
    auto record = std::make_unique<SObjectRPGStats>();
    const int sizeY = static_cast<int>(rows.size());
    // The first row sets the width, so each other row must be at least as long. An empty list
    // gives a mask of 0 by 0.
    const int sizeX = sizeY > 0 ? static_cast<int>(std::string(*rows.begin()).size()) : 0;
    record->passability.SetSizes(sizeX, sizeY);
    int y = 0;
    for (const char* row : rows) {
        for (int x = 0; x < sizeX; ++x)
            record->passability.Row(y)[x] = row[x] == '1' ? 1 : 0;
        ++y;
    }
    record->origin = origin;
    return record;
}

SMapObjectInfo Object(const char* name, float x, float y) {
    SMapObjectInfo object;
    object.Name = name;
    object.Position = {x, y, 0.0f};
    return object;
}

// A grid from a picture in the form of Picture; what it leaves out is 0.
COccupancyGrid Grid(const std::string& picture = "") {
    COccupancyGrid grid;
    grid.SetSizes(GRID_SIZE, GRID_SIZE);
    int x = 0;
    int y = 0;
    for (const char cell : picture) {
        if (cell == '/') {
            x = 0;
            ++y;
            continue;
        }
        // One digit is one cell, '7' becoming 7, so pictures hold only values 0 to 9 and must fit
        // the 4 by 4 grid.
        grid(x++, y) = cell == '.' ? 0 : static_cast<uint8_t>(cell - '0');
    }
    return grid;
}

// The rows from row 0 on, separated by '/'; '.' is 0.
std::string Picture(const COccupancyGrid& grid) {
    // Undoes Grid for values up to 9; larger ones would not come out as digits.
    std::string picture;
    for (int y = 0; y < grid.GetSizeY(); ++y) {
        if (y > 0)
            picture += '/';
        for (int x = 0; x < grid.GetSizeX(); ++x)
            picture += grid(x, y) == 0 ? '.' : static_cast<char>('0' + grid(x, y));
    }
    return picture;
}

class FootprintsTest : public testing::Test {
protected:
    FootprintsTest() {
        pDatabase->Add("house", GAME_TYPE_BUILDING, MaskRecord({"11", "11"}));
        // Blocked but for its bottom-left cell, so that rows and columns
        // cannot be swapped unseen.
        pDatabase->Add("corner", GAME_TYPE_OBJECT, MaskRecord({"11", "01"}));
        pDatabase->Add("soldier", GAME_TYPE_UNIT, MaskRecord({"11", "11"}));
        pDatabase->Add("trench", GAME_TYPE_ENTRENCHMENT, MaskRecord({"11", "11"}));
        // This fence gets no footprint because of its record, not its kind: a fence with a mask
        // record is stamped in the test of the kinds. "ghost" is the similar case of a building
        // whose entry has no record at all.
        pDatabase->Add("wall", GAME_TYPE_FENCE, std::make_unique<SFenceRPGStats>());
        pDatabase->Add("ghost", GAME_TYPE_BUILDING, nullptr);
    }

    CRefPtr<CFakeObjectsDB> pDatabase = new CFakeObjectsDB;
    CRegistrySlot oDatabaseSlot{SINGLETON_OBJECTS_DB, pDatabase};
};

TEST_F(FootprintsTest, OnlyObjectsWithAFootprintAreStamped) {
    // Filled with 9 instead of 0, so that writing a zero for a free mask cell would show. The
    // corner piece at (64, 64) must leave the 9 at column 2, row 3.
    COccupancyGrid grid = Grid("9999/9999/9999/9999");
    const std::vector<SMapObjectInfo> objects = {
        Object("house", 0.0f, 0.0f),    Object("soldier", 64.0f, 0.0f), Object("no such object", 64.0f, 0.0f),
        Object("trench", 64.0f, 0.0f),  Object("wall", 64.0f, 0.0f),    Object("ghost", 64.0f, 0.0f),
        Object("corner", 64.0f, 64.0f),
    };

    // Partial footprints are not allowed here, yet the result is true: an object without a
    // footprint is skipped, not counted as a failure.
    EXPECT_TRUE(StampFootprints(WHOLE_GRID, objects, {VALUE, &grid}, false));
    EXPECT_EQ(Picture(grid), "5599/5599/9955/9995");
}

TEST_F(FootprintsTest, TheKindsThatStandOnTheGroundHaveAFootprint) {
    struct SKindCase {
        int32_t gameType;
        bool footprint;
    };
    const SKindCase kinds[] = {
        {GAME_TYPE_UNKNOWN, false},      {GAME_TYPE_UNIT, false},         {GAME_TYPE_BUILDING, true},
        {GAME_TYPE_FORTIFICATION, true}, {GAME_TYPE_ENTRENCHMENT, false}, {GAME_TYPE_TANK_PIT, true},
        {GAME_TYPE_BRIDGE, true},        {GAME_TYPE_MINE, true},          {GAME_TYPE_OBJECT, true},
        {GAME_TYPE_FENCE, true},         {GAME_TYPE_TERRAOBJ, true},      {GAME_TYPE_EFFECT, false},
        {GAME_TYPE_PROJECTILE, false},   {GAME_TYPE_SQUAD, false},        {GAME_TYPE_FLAG, true},
        {GAME_TYPE_SOUND, false},
    };
    for (const SKindCase& tested : kinds) {
        SCOPED_TRACE(GameTypeName(tested.gameType));
        // The same name is added for every kind, and each pass relies on the new entry taking the
        // place of the last.
        pDatabase->Add("thing", tested.gameType, MaskRecord({"1"}));
        COccupancyGrid grid = Grid();
        const SMapObjectInfo thing = Object("thing", 16.0f, 16.0f);

        EXPECT_TRUE(StampFootprints(WHOLE_GRID, {&thing, 1}, {VALUE, &grid}, false));
        // Position 16 falls in cell 1 on both axes, the only cell that the 1 by 1 mask can mark.
        EXPECT_EQ(grid(1, 1), tested.footprint ? VALUE : 0);
    }
}

TEST_F(FootprintsTest, TheMaskStartsAtTheCellUnderItsCornerTruncatedTowardZero) {
    struct SPlaceCase {
        const char* name;
        CVec3 position;
        CVec2 origin;
        int column;
        int row;
    };
    // The expected cells fit (position - origin + 16) / 32, cut toward zero. For x = 80 with
    // origin 32 that is 64 / 32 = 2. For -20 it is -4 / 32, which becomes 0, where rounding down
    // would give -1 and put the mask off the grid.
    const SPlaceCase places[] = {
        {"a cell's middle", {16.0f, 16.0f, 0.0f}, {0.0f, 0.0f}, 1, 1},
        {"just before it", {15.9f, 15.9f, 0.0f}, {0.0f, 0.0f}, 0, 0},
        {"x and y apart", {80.0f, 48.0f, 0.0f}, {0.0f, 0.0f}, 3, 2},
        {"less the origin", {80.0f, 144.0f, 0.0f}, {32.0f, 64.0f}, 2, 3},
        {"a little below zero", {-20.0f, -20.0f, 0.0f}, {0.0f, 0.0f}, 0, 0},
    };
    for (const SPlaceCase& tested : places) {
        SCOPED_TRACE(tested.name);
        pDatabase->Add("post", GAME_TYPE_OBJECT, MaskRecord({"1"}, tested.origin));
        COccupancyGrid grid = Grid();
        SMapObjectInfo post = Object("post", tested.position.x, tested.position.y);

        EXPECT_TRUE(StampFootprints(WHOLE_GRID, {&post, 1}, {VALUE, &grid}, false));
        // Comparing whole pictures also catches a mark in a second cell.
        COccupancyGrid expected = Grid();
        expected(tested.column, tested.row) = VALUE;
        EXPECT_EQ(Picture(grid), Picture(expected));
    }
}

// One call of StampFootprints: houses holds world positions, stamped in order as 2 by 2
// footprints, and picture is the grid expected afterwards, also when the call fails.
struct SStampCase {
    const char* name;
    SIntRect clip;
    std::vector<CVec2> houses;
    bool allowPartial;
    bool result;
    const char* picture;
};

TEST_F(FootprintsTest, StampingWritesWhatTheClipAndTheGridLetThrough) {
    const char* untouched = "..../..../..../....";
    // Wider than the grid on every side, so only the grid's own bounds can stop a write.
    const SIntRect pastGrid = {-9, -9, 99, 99};
    // The clip's upper bounds are exclusive: {0, 0, 2, 4} lets columns 0 and 1 through, so a house
    // on columns 1 and 2 marks only column 1. A house refused for not fitting writes none of its
    // cells, but those stamped before it stay, and the ones after it are not reached. With partial
    // footprints allowed, a house wholly outside is passed over and the next is still stamped.
    const SStampCase cases[] = {
        {"inside", WHOLE_GRID, {{64, 64}}, false, true, "..../..../..55/..55"},
        {"half past the grid, partial", WHOLE_GRID, {{96, 16}}, true, true, "..../...5/...5/...."},
        {"half past the grid, whole only", WHOLE_GRID, {{96, 16}}, false, false, untouched},
        {"half past the clip, partial", {0, 0, 2, 4}, {{16, 16}}, true, true, "..../.5../.5../...."},
        {"clip past the grid, partial", pastGrid, {{96, 96}}, true, true, "..../..../..../...5"},
        {"clip past the grid, whole only", pastGrid, {{96, 96}}, false, false, untouched},
        {"wholly outside, partial", WHOLE_GRID, {{160, 0}, {0, 0}}, true, true, "55../55../..../...."},
        {"refused later", WHOLE_GRID, {{0, 0}, {160, 0}, {64, 64}}, false, false, "55../55../..../...."},
    };
    for (const SStampCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        COccupancyGrid grid = Grid();
        std::vector<SMapObjectInfo> objects;
        for (const CVec2& house : tested.houses)
            objects.push_back(Object("house", house.x, house.y));

        EXPECT_EQ(StampFootprints(tested.clip, objects, {VALUE, &grid}, tested.allowPartial), tested.result);
        EXPECT_EQ(Picture(grid), tested.picture);
    }
}

// The result is false both when the value is found and when a footprint does not fit; hit tells
// the two apart.
struct STestCase {
    const char* name;
    SIntRect clip;
    SMapObjectInfo object;
    bool allowPartial;
    bool hitOnEntry;
    bool result;
    bool hit;
};

TEST_F(FootprintsTest, ATestFindsTheValueUnderTheFootprintOnly) {
    // The value 5 lies at (0, 2) and (3, 3), another value at (0, 0).
    const COccupancyGrid grid = Grid("7.../..../5.../...5");
    // The corner at (0, 32) covers rows 1 and 2 of columns 0 and 1, and its free mask cell lies on
    // the 5 at (0, 2), so nothing is found. A house at (64, 64) covers (3, 3), but a clip that
    // ends at column 3 hides that 5. A hit that is already set makes the result false even over
    // free ground, so a caller must clear it before a new test.
    const STestCase cases[] = {
        {"free ground", WHOLE_GRID, Object("house", 32, 0), false, false, true, false},
        {"another value", WHOLE_GRID, Object("house", 0, 0), false, false, true, false},
        {"the value", WHOLE_GRID, Object("house", 64, 64), false, false, false, true},
        {"the value under a free mask cell", WHOLE_GRID, Object("corner", 0, 32), false, false, true, false},
        {"the value past the clip, partial", {0, 0, 3, 4}, Object("house", 64, 64), true, false, true, false},
        {"half past the grid, whole only", WHOLE_GRID, Object("house", 96, 0), false, false, false, false},
        {"the value half past the grid", WHOLE_GRID, Object("house", 96, 96), true, false, false, true},
        {"hit already set", WHOLE_GRID, Object("house", 32, 0), false, true, false, true},
        {"no footprint over the value", WHOLE_GRID, Object("soldier", 64, 64), false, false, true, false},
    };
    for (const STestCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        SFootprintProbe probe = {VALUE, &grid, tested.hitOnEntry};

        EXPECT_EQ(TestFootprints(tested.clip, {&tested.object, 1}, probe, tested.allowPartial),
                  tested.result);
        EXPECT_EQ(probe.hit, tested.hit);
    }
}

TEST_F(FootprintsTest, WithoutADatabaseOrAGridNothingIsReached) {
    COccupancyGrid grid = Grid();
    const SMapObjectInfo house = Object("house", 0, 0);
    // Partial footprints are allowed in all these calls, so a false result cannot come from a
    // house that does not fit.
    EXPECT_FALSE(StampFootprints(WHOLE_GRID, {&house, 1}, {VALUE, nullptr}, true));
    SFootprintProbe noGrid = {VALUE, nullptr, false};
    EXPECT_FALSE(TestFootprints(WHOLE_GRID, {&house, 1}, noGrid, true));

    CRegistrySlot noDatabase(GetSingletonGlobal_Hook(), SINGLETON_OBJECTS_DB);
    GetSingletonGlobal_Hook()->Remove(SINGLETON_OBJECTS_DB);
    // The grid is valid this time, which leaves the removed database as the reason for the
    // failure.
    EXPECT_FALSE(StampFootprints(WHOLE_GRID, {&house, 1}, {VALUE, &grid}, true));
    EXPECT_EQ(Picture(grid), Picture(Grid()));
    // Every cell of this grid is 0, so probing for 0 would set hit if the grid were looked at.
    SFootprintProbe probe = {0, &grid, false};
    EXPECT_FALSE(TestFootprints(WHOLE_GRID, {&house, 1}, probe, true));
    EXPECT_FALSE(probe.hit);
}

}  // namespace
