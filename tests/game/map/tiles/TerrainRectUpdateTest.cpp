/*
 * Checks the terrain update through two entry points: UpdateTerrainRect, which is handed its
 * descriptions, and CMapInfo::UpdateTerrain, which needs a main storage in the registry. Both
 * tests start from a terrain whose stripe numbers, stripe heights and shades are recognisably
 * stale. They run the update, then compare the stripes with the ground under them and the shades
 * with the stale value.
 */
#include <gtest/gtest.h>

#include "base/KavioBinding.h"
#include "base/TileConstants.h"
#include "game/map/info/MapInfo.h"
#include "game/map/tiles/TerrainUpdate.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/game/map/tiles/TileFixtures.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TempFolder.h"

namespace NTileFixtures {

namespace {

constexpr uint8_t UNTOUCHED_SHADE = 7;

// Ground that rises towards the east, so that every point of a stripe gets a
// height of its own, with shades no update would give.
void RaiseTowardsTheEast(STerrainInfo& terrain) {
    for (int y = 0; y < terrain.Altitudes.GetSizeY(); ++y) {
        for (int x = 0; x < terrain.Altitudes.GetSizeX(); ++x)
            terrain.Altitudes(x, y) = {static_cast<float>(x) * 10.0f, UNTOUCHED_SHADE};
    }
}

// The height of -1 lies below the raised ground, which starts at 0, so a point the update skipped
// cannot pass for one laid on it.
SVectorStripeObject StripeAt(int id, float x, float y) {
    SVectorStripeObject stripe;
    stripe.ID = id;
    stripe.ControlPoints = {{x, y, -1.0f}, {x + 100.0f, y, -1.0f}};
    SVSOPoint point;
    point.Pos = {x + 50.0f, y + 20.0f, -1.0f};
    stripe.Points = {point};
    return stripe;
}

// The IDs 5, 9 and 7 differ from the stripes' places in their lists. Rivers and roads are numbered
// separately, each list from 0.
void AddStripes(STerrainInfo& terrain) {
    terrain.Rivers = {StripeAt(5, 10.0f, 10.0f), StripeAt(9, 300.0f, 200.0f)};
    terrain.Roads = {StripeAt(7, 600.0f, 40.0f)};
}

float TerrainHeightAt(const STerrainInfo& terrain, const CVec3& point) {
    float height = 0.0f;
    GetTerrainHeight(terrain.Altitudes, point.x, point.y, &height);
    return height;
}

void ExpectLaidOnTheGround(const STerrainInfo& terrain, const std::vector<SVectorStripeObject>& stripes) {
    for (size_t i = 0; i < stripes.size(); ++i) {
        EXPECT_EQ(stripes[i].ID, static_cast<int>(i));
        for (const CVec3& point : stripes[i].ControlPoints)
            EXPECT_FLOAT_EQ(point.z, TerrainHeightAt(terrain, point));
        for (const SVSOPoint& point : stripes[i].Points)
            EXPECT_FLOAT_EQ(point.Pos.z, TerrainHeightAt(terrain, point.Pos));
    }
}

TEST(TerrainRectUpdateTest, StripesAreNumberedAndLaidOnTheGroundAndOnlyTheRectangleIsShaded) {
    STerrainInfo terrain = MakeTerrain(2, 2);
    RaiseTowardsTheEast(terrain);
    AddStripes(terrain);
    const SIntRect eastPatch = {1, 0, 2, 1};
    EXPECT_TRUE(UpdateTerrainRect(terrain, eastPatch, MakeTileset(), MakeCrosset(), GetSeasonSunLight(0)));

    ExpectLaidOnTheGround(terrain, terrain.Rivers);
    ExpectLaidOnTheGround(terrain, terrain.Roads);
    // These two points lie at x 300 and 400 on the same y, so ground rising eastwards must lift
    // the second. Without this, heights of zero everywhere would satisfy the comparisons above.
    EXPECT_GT(terrain.Rivers[1].ControlPoints[1].z, terrain.Rivers[1].ControlPoints[0].z);
    // The patch's vertices run 16..32 across and 0..16 down, both edges included.
    for (int y = 0; y <= 32; ++y) {
        for (int x = 0; x <= 32; ++x) {
            const bool inside = x >= 16 && y <= 16;
            EXPECT_EQ(terrain.Altitudes(x, y).Shade != UNTOUCHED_SHADE, inside) << x << "," << y;
        }
    }
}

TEST(TerrainRectUpdateTest, MapUpdatesOnlyWithAMainStorageAndWithoutItsDescriptions) {
    CMapInfo map;
    map.Terrain = MakeTerrain(1, 1);
    map.Terrain.tileset = "terrain\\sets\\1\\tileset";
    map.Terrain.crosset = "terrain\\sets\\1\\crosset";
    RaiseTowardsTheEast(map.Terrain);
    AddStripes(map.Terrain);
    {
        CRegistrySlot noStorage(GetKavioBinding().pSingleton, SINGLETON_MAIN_STORAGE);
        GetKavioBinding().pSingleton->Remove(SINGLETON_MAIN_STORAGE);
        // The refusal has to come before any work: the river keeps its ID 9 and the corner its old
        // shade.
        EXPECT_FALSE(map.UpdateTerrain({0, 0, 1, 1}));
        EXPECT_EQ(map.Terrain.Rivers[1].ID, 9);
        EXPECT_EQ(map.Terrain.Altitudes(0, 0).Shade, UNTOUCHED_SHADE);
    }

    // An empty folder: neither description loads, and the update still runs.
    CTempFolder folder;
    // Declared after the folder, so it is destroyed first and the slot is done with before the
    // folder goes.
    CRegistrySlot storage(SINGLETON_MAIN_STORAGE,
                          GetKavioBinding().pSLS->CreateStorage((folder.Windows() + "\\").c_str(),
                                                                STREAM_ACCESS_READ, STORAGE_TYPE_FOLDER));
    EXPECT_TRUE(map.UpdateTerrain({0, 0, 1, 1}));
    ExpectLaidOnTheGround(map.Terrain, map.Terrain.Rivers);
    ExpectLaidOnTheGround(map.Terrain, map.Terrain.Roads);
    // Shading is checked as well as the stripes, since a run without descriptions must still do
    // both.
    EXPECT_NE(map.Terrain.Altitudes(0, 0).Shade, UNTOUCHED_SHADE);
}

}  // namespace

}  // namespace NTileFixtures
