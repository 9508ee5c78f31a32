// Inserting a patch map into a larger map: where its tiles and heights land,
// how every position moves, how its links are renumbered after the map's
// own, and that a patch that does not fit leaves the map as it was.
#include "game/mapgen/placing/AddPatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "base/TileConstants.h"
#include "tests/support/DebugOutputCapture.h"

namespace {

// A map of sizeX by sizeY tiles whose tile words count up from `firstTile`
// row by row, with every height `height`.
SLoadMapInfo Grid(int sizeX, int sizeY, uint16_t firstTile, float height) {
    // Tile words come out distinct within a grid this small, so a tile put in the wrong place
    // shows: Grid(3, 2, 1, h) holds 1, 2, 3 in row 0 and 4, 5, 6 in row 1.
    SLoadMapInfo map;
    map.Terrain.tiles.SetSizes(sizeX, sizeY);
    for (int j = 0; j < sizeY; ++j)
        for (int i = 0; i < sizeX; ++i)
            map.Terrain.tiles(i, j) = static_cast<uint16_t>(firstTile + j * sizeX + i);
    // Heights belong to tile corners, so the altitude grid is one wider and one higher than the
    // tile grid. The 7 marks the second member of each altitude, which the tests expect to come
    // through AddPatch unchanged in the map.
    map.Terrain.Altitudes.SetSizes(sizeX + 1, sizeY + 1, SAltitude{height, 7});
    return map;
}

// The link is filled as LinkID, Intention, LinkWith, with Intention true unless a test clears it
// afterwards. A LinkWith of 0 stands for no partner and stays 0 through renumbering.
SMapObjectInfo Object(int linkID, int linkWith, CVec3 position = {}) {
    SMapObjectInfo object;
    object.Name = "object";
    object.Position = position;
    object.Link = {linkID, true, linkWith};
    return object;
}

// One member of every object's link, in order.
std::vector<int> Links(const std::vector<SMapObjectInfo>& objects, int SMapObjectLink::*member) {
    std::vector<int> ids;
    for (const SMapObjectInfo& object : objects)
        ids.push_back(object.Link.*member);
    return ids;
}

std::vector<int> LinkIDs(const std::vector<SMapObjectInfo>& objects) {
    return Links(objects, &SMapObjectLink::LinkID);
}
std::vector<int> LinkWiths(const std::vector<SMapObjectInfo>& objects) {
    return Links(objects, &SMapObjectLink::LinkWith);
}

// The same position serves as the only control point and the only point, so one stripe shows
// whether both lists were moved. The ID is left alone because the tests expect AddPatch to number
// the stripes it adds.
SVectorStripeObject Stripe(CVec3 point) {
    SVectorStripeObject stripe;
    stripe.ControlPoints = {point};
    stripe.Points.resize(1);
    stripe.Points[0].Pos = point;
    return stripe;
}

// EXPECT_FLOAT_EQ allows a few units of rounding in the last place, and it fails when either side
// is NaN.
void ExpectPoint(const CVec3& actual, const CVec3& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

void ExpectPoint(const CVec2& actual, const CVec2& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
}

TEST(AddPatchTest, PatchRowZeroLandsOnRowMapHeightLessOffsetLessPatchHeight) {
    struct SCase {
        int mapX, mapY, x, y;
    };
    // The first map is as large as the patch, so every tile is replaced. In the last case, at 3,3
    // on the 6 by 5 map, the patch ends exactly at the right edge (3 + 3 = 6) and at the limit in
    // y (3 + 2 = 5), the largest offset that still fits.
    const SCase cases[] = {{3, 2, 0, 0}, {6, 5, 0, 0}, {6, 5, 2, 1}, {6, 5, 3, 3}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mapX << "x" << c.mapY << " at " << c.x << "," << c.y);
        // Map tiles start at 1000 and patch tiles at 1, so the two ranges cannot be confused when
        // the result is compared.
        const SLoadMapInfo before = Grid(c.mapX, c.mapY, 1000, 1.0f);
        const SLoadMapInfo patch = Grid(3, 2, 1, 0.5f);
        CMapInfo map;
        // Only the SLoadMapInfo part of the CMapInfo is assigned. This test goes through the
        // member AddPatch, the others through the free function.
        static_cast<SLoadMapInfo&>(map) = before;
        ASSERT_TRUE(map.AddPatch(c.x, c.y, patch));
        // Offsets in y count from the opposite end to the tile rows, and 2 is the patch height. On
        // the 6 by 5 map at 2,1 this gives 5 - 1 - 2 = 2, so the patch fills tile rows 2 and 3 and
        // columns 2 to 4.
        const int row = c.mapY - c.y - 2;
        for (int j = 0; j < c.mapY; ++j)
            for (int i = 0; i < c.mapX; ++i) {
                const bool inside = i >= c.x && i < c.x + 3 && j >= row && j < row + 2;
                EXPECT_EQ(map.Terrain.tiles(i, j),
                          inside ? patch.Terrain.tiles(i - c.x, j - row) : before.Terrain.tiles(i, j))
                    << i << "," << j;
            }
        for (int j = 0; j <= c.mapY; ++j)
            for (int i = 0; i <= c.mapX; ++i) {
                // The bounds are inclusive here, unlike those for tiles, because three tiles have
                // four corners across and two tiles have three down. Corners on the patch's rim
                // take its height as well.
                const bool inside = i >= c.x && i <= c.x + 3 && j >= row && j <= row + 2;
                // Heights are added, not replaced: 1.0 from the map and 0.5 from the patch make
                // 1.5 inside, while corners outside keep 1.0.
                EXPECT_EQ(map.Terrain.Altitudes(i, j), (SAltitude{inside ? 1.5f : 1.0f, 7})) << i << "," << j;
            }
    }
}

TEST(AddPatchTest, ADamagedAltitudeGridAddsOnlyTheCellsInBothGrids) {
    struct SCase {
        int sizeX, sizeY;
    };
    // The patch's row 0 is map row 2, so of the map's 5 by 5 grid only
    // columns and rows 2 to 4 can take the patch's altitudes.
    const SCase cases[] = {{9, 9}, {3, 3}, {1, 2}, {0, 0}, {9, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sizeX << "x" << c.sizeY);
        SLoadMapInfo map = Grid(4, 4, 0, 0.0f);
        SLoadMapInfo patch = Grid(2, 2, 0, 0.0f);
        // A 2 by 2 patch would normally carry 3 by 3 altitudes, so these sizes disagree with its
        // tiles. The second member is 0 here and 7 in the map, which shows that only the height is
        // taken from the patch.
        patch.Terrain.Altitudes.SetSizes(c.sizeX, c.sizeY, SAltitude{2.0f, 0});
        ASSERT_TRUE(AddPatch(map, 2, 0, patch));
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 5; ++i) {
                // The loops stop at 4, which clips the 9 by 9 grid to the map. The 1 by 2 grid
                // covers only column 2 in rows 2 and 3, and a grid with no rows or no columns
                // covers nothing.
                const bool covered = i >= 2 && i < 2 + c.sizeX && j >= 2 && j < 2 + c.sizeY;
                EXPECT_EQ(map.Terrain.Altitudes(i, j), (SAltitude{covered ? 2.0f : 0.0f, 7}))
                    << i << "," << j;
            }
    }
}

TEST(AddPatchTest, APatchWithoutObjectsStillRenumbersTheMapAndAddsItsStripes) {
    SLoadMapInfo map = Grid(6, 5, 0, 0.0f);
    // LinkIDs 7 and 9 have gaps, so renumbering shows even though the patch brings no objects.
    map.Objects = {Object(7, 9), Object(9, 0)};
    map.Terrain.Rivers = {Stripe({1, 1, 0})};
    SLoadMapInfo patch = Grid(2, 2, 1, 3.0f);
    patch.Terrain.Rivers = {Stripe({1, 2, 3})};
    patch.Terrain.Roads = {Stripe({4, 5, 6}), Stripe({0, 0, 0})};
    ASSERT_TRUE(AddPatch(map, 2, 1, patch));

    // 7 becomes 1 and 9 becomes 2 by order in the list, and the first object's reference to 9 has
    // to follow to 2.
    EXPECT_EQ(LinkIDs(map.Objects), (std::vector<int>{1, 2}));
    EXPECT_EQ(LinkWiths(map.Objects), (std::vector<int>{2, 0}));
    // The patch's row 0 lies on map row 5 - 1 - 2 = 2, and its first tile word is 1.
    EXPECT_EQ(map.Terrain.tiles(2, 2), 1);
    EXPECT_EQ(map.Terrain.Altitudes(2, 2).Height, 3.0f);
    const float dx = 2.0f * fMapCellSize;
    const float dy = 1.0f * fMapCellSize;
    ASSERT_EQ(map.Terrain.Rivers.size(), 2u);
    // A stripe's ID is its place in its own list, counted from 1. The map already had one river,
    // so the patch's river gets 2, while the roads below start at 1.
    EXPECT_EQ(map.Terrain.Rivers[1].ID, 2);
    // Only x and y move with the offset; z stays at 3 although the ground under the patch is
    // raised.
    ExpectPoint(map.Terrain.Rivers[1].ControlPoints[0], {1 + dx, 2 + dy, 3});
    ExpectPoint(map.Terrain.Rivers[1].Points[0].Pos, {1 + dx, 2 + dy, 3});
    ASSERT_EQ(map.Terrain.Roads.size(), 2u);
    EXPECT_EQ(map.Terrain.Roads[0].ID, 1);
    EXPECT_EQ(map.Terrain.Roads[1].ID, 2);
    ExpectPoint(map.Terrain.Roads[0].Points[0].Pos, {4 + dx, 5 + dy, 6});
}

TEST(AddPatchTest, PatchLinksFollowTheMapsAndReferencesIntoNothingBecomeZero) {
    SLoadMapInfo map = Grid(6, 5, 0, 0.0f);
    // These IDs lie far from the patch's 5 and 6, so a reference resolved against the wrong list
    // would end up as 0 or as another object.
    map.Objects = {Object(40, 0), Object(41, 40)};
    SLoadMapInfo patch = Grid(2, 2, 0, 0.0f);
    // The first object refers to its neighbour, the second to 99, which no object in the patch
    // has.
    patch.Objects = {Object(5, 6, {1, 2, 3}), Object(6, 99)};
    patch.Objects[0].Link.Intention = false;
    // A LinkID of 0 still gets a number of its own, and the reference to 5 crosses from the
    // scenario objects into the ordinary ones.
    patch.ScenarioObjects = {Object(0, 5)};
    patch.Entrenchments.push_back({{{5, 6}, {99}}});
    patch.Bridges = {{6, 5}};
    SStartCommand command;
    // 5 is an object of the patch and 42 is not, so one list holds both a reference that can be
    // followed and one that cannot.
    command.Units = {5, 42};
    command.Pos = {1, 1};
    patch.StartCommands = {command};
    command.Units = {6};
    command.ID = 6;
    patch.StartCommands.push_back(command);
    patch.ReservePositions = {SReservePosition{5, 0, {0, 0}}, SReservePosition{77, 6, {2, 2}}};
    ASSERT_TRUE(AddPatch(map, 1, 2, patch));

    // The map's two objects take 1 and 2, so the patch's start at 3, in
    // order over objects and then scenario objects.
    EXPECT_EQ(LinkIDs(map.Objects), (std::vector<int>{1, 2, 3, 4}));
    // The map's reference to 40 becomes 1. In the patch 6 becomes 4, and 99 becomes 0.
    EXPECT_EQ(LinkWiths(map.Objects), (std::vector<int>{0, 1, 4, 0}));
    EXPECT_FALSE(map.Objects[2].Link.Intention);
    ExpectPoint(map.Objects[2].Position, {1 + 64, 2 + 128, 3});
    EXPECT_EQ(LinkIDs(map.ScenarioObjects), (std::vector<int>{5}));
    EXPECT_EQ(LinkWiths(map.ScenarioObjects), (std::vector<int>{3}));
    ASSERT_EQ(map.Entrenchments.size(), 1u);
    // A reference that finds no object is set to 0 in place, not removed, so sections keep their
    // number and length.
    EXPECT_EQ(map.Entrenchments[0].Sections, (std::vector<std::vector<int>>{{3, 4}, {0}}));
    EXPECT_EQ(map.Bridges, (std::vector<std::vector<int>>{{4, 3}}));
    ASSERT_EQ(map.StartCommands.size(), 2u);
    // Unit 5 is now 3, and 42 has no object behind it. The command's own ID is a link as well: 6
    // turns into 4 in the second command.
    EXPECT_EQ(map.StartCommands[0].Units, (std::vector<int32_t>{3, 0}));
    EXPECT_EQ(map.StartCommands[0].ID, 0);
    ExpectPoint(map.StartCommands[0].Pos, {1 + 64, 1 + 128});
    EXPECT_EQ(map.StartCommands[1].ID, 4);
    ASSERT_EQ(map.ReservePositions.size(), 2u);
    EXPECT_EQ(map.ReservePositions[0].Artillery, 3);
    EXPECT_EQ(map.ReservePositions[0].Truck, 0);
    EXPECT_EQ(map.ReservePositions[1].Artillery, 0);
    EXPECT_EQ(map.ReservePositions[1].Truck, 4);
    ExpectPoint(map.ReservePositions[1].Pos, {2 + 64, 2 + 128});
}

TEST(AddPatchTest, ASecondPatchTakesLinkIDsAboveTheFirsts) {
    SLoadMapInfo map = Grid(6, 5, 0, 0.0f);
    SLoadMapInfo patch = Grid(2, 2, 0, 0.0f);
    // The two objects refer to each other, and the same patch goes in twice, so its IDs 1 to 3
    // clash with those already in the map at the second call.
    patch.Objects = {Object(1, 2), Object(2, 1)};
    patch.ScenarioObjects = {Object(3, 0)};
    ASSERT_TRUE(AddPatch(map, 0, 0, patch));
    // The sizes are taken between the two calls because added objects go to the end of each list:
    // whatever lies before them came with the first patch, the rest with the second.
    const size_t firstObjects = map.Objects.size();
    const size_t firstScenario = map.ScenarioObjects.size();
    ASSERT_TRUE(AddPatch(map, 3, 2, patch));

    int highestFirst = 0;
    int lowestSecond = 1 << 30;
    // Both lists are searched together because they share one run of IDs. After the second call
    // the first patch holds 1, 2 and 3 and the second 4, 5 and 6. Counting from the ordinary
    // objects alone would give 3 out twice.
    for (const auto& [objects, first] :
         {std::pair{&map.Objects, firstObjects}, std::pair{&map.ScenarioObjects, firstScenario}})
        for (size_t k = 0; k < objects->size(); ++k) {
            const int linkID = (*objects)[k].Link.LinkID;
            if (k < first)
                highestFirst = std::max(highestFirst, linkID);
            else
                lowestSecond = std::min(lowestSecond, linkID);
        }
    EXPECT_GT(lowestSecond, highestFirst);
    // Each pair still points at its own partner: the second patch's 1 and 2 are now 4 and 5, so
    // its references read 5 and 4.
    EXPECT_EQ(LinkWiths(map.Objects), (std::vector<int>{2, 1, 5, 4}));
}

TEST(AddPatchTest, PositionsMoveInTheirOwnUnitsAndTheMapKeepsItsReinforcementKeys) {
    SLoadMapInfo map = Grid(6, 5, 0, 0.0f);
    // Key 3 is in both maps with different groups, and key 4 only in the patch, so the result
    // tells which side wins a clash.
    map.ReinforcementGroup.Reinforcements[3].Groups = {1};
    map.AIGeneral.Sides.resize(1);
    map.AIGeneral.Sides[0].MobileReinforcement = {4};
    SLoadMapInfo patch = Grid(2, 2, 0, 0.0f);
    patch.ReinforcementGroup.Reinforcements[3].Groups = {9};
    patch.ReinforcementGroup.Reinforcements[4].Groups = {2};
    SScriptArea area;
    area.Center = {10, 20};
    patch.ScriptAreas = {area};
    patch.NamedPoints = {SNamedPoint{"gate", {1, 2, 3}}};
    SAIGeneralParcelInfo parcel;
    parcel.Center = {5, 6};
    parcel.ReinforcePoints.resize(1);
    parcel.ReinforcePoints[0].Center = {7, 8};
    // The patch has one side more than the map, so the map's list has to grow before the second
    // side's parcels can be added.
    patch.AIGeneral.Sides.resize(2);
    patch.AIGeneral.Sides[0].MobileReinforcement = {4, 5};
    patch.AIGeneral.Sides[1].Parcels = {parcel};
    ASSERT_TRUE(AddPatch(map, 3, 1, patch));

    ASSERT_EQ(map.ReinforcementGroup.Reinforcements.GetCount(), 2u);
    EXPECT_EQ(map.ReinforcementGroup.Reinforcements[3].Groups, std::vector<int>{1});
    EXPECT_EQ(map.ReinforcementGroup.Reinforcements[4].Groups, std::vector<int>{2});
    ASSERT_EQ(map.ScriptAreas.size(), 1u);
    // Script areas and parcels move by 64 a tile, so 3 and 1 tiles make 192 and 64. Named points
    // move by fMapCellSize a tile instead.
    ExpectPoint(map.ScriptAreas[0].Center, {10 + 192, 20 + 64});
    ASSERT_EQ(map.NamedPoints.size(), 1u);
    EXPECT_EQ(map.NamedPoints[0].Name, "gate");
    ExpectPoint(map.NamedPoints[0].Pos, {1 + 3 * fMapCellSize, 2 + fMapCellSize, 3});
    ASSERT_EQ(map.AIGeneral.Sides.size(), 2u);
    // The 4 that both sides list appears only once.
    EXPECT_EQ(map.AIGeneral.Sides[0].MobileReinforcement, (std::vector<int>{4, 5}));
    ASSERT_EQ(map.AIGeneral.Sides[1].Parcels.size(), 1u);
    ExpectPoint(map.AIGeneral.Sides[1].Parcels[0].Center, {5 + 192, 6 + 64});
    // The parcel's centre moves but its reinforce points do not: they keep the values they have in
    // the patch.
    ExpectPoint(map.AIGeneral.Sides[1].Parcels[0].ReinforcePoints[0].Center, {7, 8});
}

TEST(AddPatchTest, APatchThatDoesNotFitLeavesTheMapUnchanged) {
    struct SCase {
        int x, y;
    };
    // The map is 6 by 5 tiles, the patch 3 by 2.
    const SCase cases[] = {{-1, 0}, {0, -1},      {4, 0},       {0, 4},
                           {6, 5},  {INT_MAX, 0}, {0, INT_MAX}, {INT_MIN, INT_MIN}};
    // At 4,0 the patch would end at column 7 of 6, and at 0,4 at row 6 of 5. With INT_MAX, adding
    // the patch size to the offset would overflow an int, so a fit test must avoid that sum.
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        SLoadMapInfo map = Grid(6, 5, 100, 1.0f);
        // The IDs 7 and 9 would turn into 1 and 2 if renumbering ran before the patch was found
        // not to fit.
        map.Objects = {Object(7, 9), Object(9, 7)};
        const SLoadMapInfo before = map;
        SLoadMapInfo patch = Grid(3, 2, 1, 2.0f);
        patch.Objects = {Object(1, 0)};
        patch.Terrain.Roads = {Stripe({0, 0, 0})};
        patch.NamedPoints = {SNamedPoint{"gate", {}}};
        patch.AIGeneral.Sides.resize(1);
        EXPECT_FALSE(AddPatch(map, c.x, c.y, patch));
        EXPECT_EQ(map.Terrain.tiles, before.Terrain.tiles);
        EXPECT_EQ(map.Terrain.Altitudes, before.Terrain.Altitudes);
        EXPECT_EQ(LinkIDs(map.Objects), (std::vector<int>{7, 9}));
        EXPECT_TRUE(map.Terrain.Roads.empty());
        EXPECT_TRUE(map.NamedPoints.empty());
        EXPECT_TRUE(map.AIGeneral.Sides.empty());
    }
}

// A patch file may hold any float: objects at no number or off the map,
// and heights at no number, are left out and told, never copied in.
TEST(AddPatchTest, ObjectsOffTheMapAndHeightsThatAreNoNumbersAreLeftOut) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    SLoadMapInfo map = Grid(4, 4, 0, 1.0f);
    SLoadMapInfo patch = Grid(2, 2, 0, 2.0f);
    // The patch's altitude row 0 lands on map row 4 - 0 - 2 = 2, from column 2 on, so these three
    // heights belong to corners 2, 3 and 4 of that row.
    patch.Terrain.Altitudes(0, 0).Height = inf;
    patch.Terrain.Altitudes(1, 0).Height = nan;
    patch.Terrain.Altitudes(2, 0).Height = std::numeric_limits<float>::max();
    // Both numbers are finite here, but their sum overflows to infinity, so the sum has to be
    // checked and not just the patch's height.
    map.Terrain.Altitudes(4, 2).Height = std::numeric_limits<float>::max();
    // Patch positions move by 128 across and none up.
    patch.Objects = {Object(0, 0, {10, 10, 0}),   Object(0, 0, {nan, inf, 0}),
                     Object(0, 0, {-129, 10, 0}), Object(0, 0, {127.5f, 255, 0}),
                     Object(0, 0, {10, 256, 0}),  Object(0, 0, {10, 10, inf})};
    // Moved by 128, the second object stands at 128, 0 and stays: a coordinate of 0 is still on
    // the map.
    patch.ScenarioObjects = {Object(0, 0, {-1e30f, 0, 0}), Object(0, 0, {0, 0, 0})};
    CDebugOutputCapture output;
    ASSERT_TRUE(AddPatch(map, 2, 0, patch));
    // The map is 4 tiles of 64, or 256 units, across. -129 moves to -1 and falls off, 127.5 moves
    // to 255.5 and stays, and a y of exactly 256 is already outside. An infinite z alone is enough
    // to leave an object out.
    ASSERT_EQ(map.Objects.size(), 2u);
    ExpectPoint(map.Objects[0].Position, {138, 10, 0});
    ExpectPoint(map.Objects[1].Position, {255.5f, 255, 0});
    // The left-out objects use up their LinkIDs all the same.
    EXPECT_EQ(LinkIDs(map.Objects), (std::vector<int>{1, 4}));
    ASSERT_EQ(map.ScenarioObjects.size(), 1u);
    // The patch's six ordinary objects use up 1 to 6 and the left-out scenario object 7, so the
    // one that stays gets 8.
    EXPECT_EQ(map.ScenarioObjects[0].Link.LinkID, 8);
    for (int j = 0; j < 5; ++j) {
        for (int i = 0; i < 5; ++i) {
            const bool covered = i >= 2 && j >= 2;
            // Within the covered corners this is the whole of row 2, where the three refused
            // heights fall.
            const bool refused = (j == 2 && i <= 4);
            // A refused corner keeps what the map had, which is the largest float at column 4 and
            // 1.0 at columns 2 and 3. Other covered corners get 1.0 + 2.0 = 3.0.
            const float expected = !covered  ? 1.0f
                                   : refused ? (i == 4 ? std::numeric_limits<float>::max() : 1.0f)
                                             : 3.0f;
            EXPECT_EQ(map.Terrain.Altitudes(i, j).Height, expected) << i << "," << j;
        }
    }
    EXPECT_NE(output.Text().find("AddPatch. 3 heights that are no finite numbers left out.\n"),
              std::string::npos)
        << output.Text();
    EXPECT_NE(output.Text().find("Object \"object\" at (nan, inf, 0) is off the map and left out."),
              std::string::npos)
        << output.Text();
    // One message covers all the heights, four are for ordinary objects and one is for a scenario
    // object, which makes six.
    size_t told = 0;
    for (size_t at = output.Text().find("left out"); at != std::string::npos;
         at = output.Text().find("left out", at + 1))
        ++told;
    EXPECT_EQ(told, 6u);
}

constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr float INFINITE = std::numeric_limits<float>::infinity();

// Three points and three control points along x, at 0, 10 and 20, each
// point unlike the others in every member so that a wrong one kept shows.
SVectorStripeObject ThreePointStripe() {
    SVectorStripeObject stripe;
    // The middle point, for example, gets position (10, 4, 6), normal (1, 1, 2), radius 7, width 5
    // and opacity 0.25, and it alone is a key point.
    for (int i = 0; i < 3; ++i) {
        const float f = static_cast<float>(i);
        stripe.ControlPoints.push_back({10 * f, 1 + f, 2 + f});
        SVSOPoint& point = stripe.Points.emplace_back();
        point.Pos = {10 * f, 3 + f, 5 + f};
        point.Norm = {f, 1, 2 * f};
        point.Radius = 6 + f;
        point.Width = 4 + f;
        point.KeyPoint = i == 1;
        point.Opacity = 0.25f * f;
    }
    return stripe;
}

// The points of `stripe` at `kept`, moved by dx, dy.
SVectorStripeObject Kept(const SVectorStripeObject& stripe, const std::vector<int>& points,
                         const std::vector<int>& controlPoints, float dx, float dy) {
    SVectorStripeObject kept;
    // Each point is copied whole before its x and y move, so normal, radius, width, key flag and
    // opacity are expected exactly as they were in the patch.
    for (int i : points) {
        SVSOPoint& point = kept.Points.emplace_back(stripe.Points[i]);
        point.Pos.x += dx;
        point.Pos.y += dy;
    }
    for (int i : controlPoints) {
        const CVec3& point = stripe.ControlPoints[i];
        kept.ControlPoints.push_back({point.x + dx, point.y + dy, point.z});
    }
    return kept;
}

void ExpectPoints(const std::vector<CVec3>& actual, const std::vector<CVec3>& expected) {
    // A failed ASSERT leaves this helper at once, so the loop cannot index past the shorter list.
    // The calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "control point " << i);
        ExpectPoint(actual[i], expected[i]);
    }
}

void ExpectPoints(const std::vector<SVSOPoint>& actual, const std::vector<SVSOPoint>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "point " << i);
        ExpectPoint(actual[i].Pos, expected[i].Pos);
        ExpectPoint(actual[i].Norm, expected[i].Norm);
        EXPECT_FLOAT_EQ(actual[i].Radius, expected[i].Radius);
        EXPECT_FLOAT_EQ(actual[i].Width, expected[i].Width);
        EXPECT_EQ(actual[i].KeyPoint, expected[i].KeyPoint);
        EXPECT_FLOAT_EQ(actual[i].Opacity, expected[i].Opacity);
    }
}

// The same for roads and rivers: a point or control point holding a number
// that is not finite is left out of its stripe and told; the stripe keeps
// its place in its list.
TEST(AddPatchTest, StripePointsThatAreNoNumbersAreLeftOut) {
    const float dx = 2.0f * fMapCellSize;
    const float dy = 1.0f * fMapCellSize;
    // These are indices into the three points. Damage to the middle one leaves the two ends, and
    // points and control points are judged apart: losing one from either list leaves the other
    // whole.
    const std::vector<int> all = {0, 1, 2};
    const std::vector<int> ends = {0, 2};
    const struct {
        const char* what;
        // The lambdas below capture nothing, so they convert to this plain function pointer. Each
        // spoils one member of a fresh stripe.
        void (*damage)(SVectorStripeObject&);
        std::vector<int> points, controlPoints;
    } cases[] = {
        {"all finite", [](SVectorStripeObject&) {}, all, all},
        {"position x", [](SVectorStripeObject& s) { s.Points[1].Pos.x = NOT_A_NUMBER; }, ends, all},
        {"position z", [](SVectorStripeObject& s) { s.Points[1].Pos.z = -INFINITE; }, ends, all},
        {"normal", [](SVectorStripeObject& s) { s.Points[1].Norm.y = INFINITE; }, ends, all},
        {"radius", [](SVectorStripeObject& s) { s.Points[1].Radius = NOT_A_NUMBER; }, ends, all},
        {"width", [](SVectorStripeObject& s) { s.Points[1].Width = INFINITE; }, ends, all},
        {"opacity", [](SVectorStripeObject& s) { s.Points[1].Opacity = NOT_A_NUMBER; }, ends, all},
        {"control point", [](SVectorStripeObject& s) { s.ControlPoints[1].y = NOT_A_NUMBER; }, all, ends},
        {"every point",
         [](SVectorStripeObject& s) {
             // With nothing left in either list the stripe must still be added, empty, so that the
             // stripes after it keep their numbers.
             for (SVSOPoint& point : s.Points)
                 point.Pos.x = INFINITE;
             for (CVec3& point : s.ControlPoints)
                 point.z = NOT_A_NUMBER;
         },
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SLoadMapInfo map = Grid(6, 5, 0, 0.0f);
        // A river already in the map makes the patch's river the second with ID 2, while its road
        // is the first with ID 1.
        map.Terrain.Rivers = {Stripe({1, 1, 0})};
        SLoadMapInfo patch = Grid(2, 2, 1, 0.0f);
        SVectorStripeObject damaged = ThreePointStripe();
        c.damage(damaged);
        patch.Terrain.Rivers = {damaged};
        patch.Terrain.Roads = {damaged};
        CDebugOutputCapture output;
        ASSERT_TRUE(AddPatch(map, 2, 1, patch));
        ASSERT_EQ(map.Terrain.Rivers.size(), 2u);
        ASSERT_EQ(map.Terrain.Roads.size(), 1u);
        // The expected stripe is built from an undamaged one, so the points that remain are
        // compared with their original values and in their original order.
        const SVectorStripeObject expected = Kept(ThreePointStripe(), c.points, c.controlPoints, dx, dy);
        for (const SVectorStripeObject* stripe : {&map.Terrain.Rivers[1], &map.Terrain.Roads[0]}) {
            ExpectPoints(stripe->Points, expected.Points);
            ExpectPoints(stripe->ControlPoints, expected.ControlPoints);
        }
        EXPECT_EQ(map.Terrain.Rivers[1].ID, 2);
        EXPECT_EQ(map.Terrain.Roads[0].ID, 1);
        // Points and control points are counted in one sum: a single bad width gives 6 - 2 - 3 =
        // 1, and the last case gives 6 - 0 - 0 = 6.
        const size_t refused = all.size() * 2 - c.points.size() - c.controlPoints.size();
        for (const char* kind : {"river", "road"}) {
            const std::string told = testing::PrintToString(refused) + " " + kind +
                                     " points that are no finite numbers left out.\n";
            // The comparison works both ways: with nothing refused the message must be absent, so
            // a line telling of 0 points would fail the test.
            EXPECT_EQ(output.Text().find(told) != std::string::npos, refused > 0) << output.Text();
        }
    }
}

}  // namespace
