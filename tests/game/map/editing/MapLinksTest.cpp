/*
 * Checks how a map's link numbers are renumbered and gathered, on small maps built in memory.
 * RenumberLinks numbers the objects from 1, goes on through the scenario objects, carries the new
 * numbers into links, trench sections, bridges, start commands and reserve positions, and returns
 * the next free number. GetUsedLinkIDs collects the numbers those same places refer to. In both, a
 * reference of 0 means none.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/map/editing/MapEditing.h"
#include "game/map/info/MapInfo.h"

namespace {

// The parameters put linkWith before intention, while Link is filled in the order LinkID,
// Intention, LinkWith.
SMapObjectInfo LinkedObject(int linkID, int linkWith = 0, bool intention = false) {
    SMapObjectInfo object;
    object.Link = {linkID, intention, linkWith};
    return object;
}

SStartCommand Command(std::vector<int> units, int id) {
    SStartCommand command;
    command.Units = std::move(units);
    command.ID = id;
    return command;
}

SReservePosition LinkedReserve(int artillery, int truck) {
    SReservePosition position;
    position.Artillery = artillery;
    position.Truck = truck;
    return position;
}

std::vector<int> LinkIDs(const std::vector<SMapObjectInfo>& objects) {
    std::vector<int> ids;
    for (const SMapObjectInfo& object : objects)
        ids.push_back(object.Link.LinkID);
    return ids;
}

TEST(MapLinksTest, RenumbersObjectsThenScenarioObjectsInOrder) {
    CMapInfo map;
    map.Objects = {LinkedObject(0), LinkedObject(7), LinkedObject(7)};
    map.ScenarioObjects = {LinkedObject(9, 7)};
    // Three objects and one scenario object take 1 to 4, so the next free number is 5.
    EXPECT_EQ(map.RenumberLinks(), 5);
    EXPECT_EQ(LinkIDs(map.Objects), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(LinkIDs(map.ScenarioObjects), (std::vector<int>{4}));
    // The later of two objects with one LinkID takes the references.
    EXPECT_EQ(map.ScenarioObjects[0].Link.LinkWith, 3);
    EXPECT_FALSE(map.ScenarioObjects[0].Link.Intention);
}

TEST(MapLinksTest, ObjectsLinkedWithNothingKnownGetIntention) {
    CMapInfo map;
    map.Objects = {LinkedObject(10, 0), LinkedObject(20, 35), LinkedObject(30, 10, true),
                   LinkedObject(40, 20)};
    map.RenumberLinks();
    // Old numbers 10, 20, 30 and 40 become 1 to 4. A link with 0 or with the unknown 35 ends as 0
    // with Intention set; the third object keeps the Intention it came with, and the fourth,
    // linked with a known object, stays without it.
    const struct {
        int linkWith;
        bool intention;
    } expected[] = {{0, true}, {0, true}, {1, true}, {2, false}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(map.Objects[i].Link.LinkWith, expected[i].linkWith) << i;
        EXPECT_EQ(map.Objects[i].Link.Intention, expected[i].intention) << i;
    }
}

TEST(MapLinksTest, RewritesEveryReferenceAndDropsUnknownOnes) {
    CMapInfo map;
    // Here 100 becomes 1, 200 becomes 2, 0 becomes 3, 300 becomes 4 and 400 becomes 5. Although an
    // object numbered 0 gets 3, references of 0 stay 0.
    map.Objects = {LinkedObject(100), LinkedObject(200), LinkedObject(0), LinkedObject(300)};
    map.ScenarioObjects = {LinkedObject(400)};
    map.Entrenchments.resize(1);
    map.Entrenchments[0].Sections = {{100, 200}, {300, 999, 0}};
    map.Bridges = {{400, 100}, {}, {555}};
    map.StartCommands = {Command({300, 400, 12}, 200), Command({}, 0), Command({100}, 77)};
    map.ReservePositions = {LinkedReserve(100, 400), LinkedReserve(0, 0), LinkedReserve(66, 300)};

    EXPECT_EQ(map.RenumberLinks(), 6);
    EXPECT_EQ(LinkIDs(map.Objects), (std::vector<int>{1, 2, 3, 4}));
    // The unknown 999 turns into 0 in its place, so a section keeps its length.
    EXPECT_EQ(map.Entrenchments[0].Sections, (std::vector<std::vector<int>>{{1, 2}, {4, 0, 0}}));
    EXPECT_EQ(map.Bridges, (std::vector<std::vector<int>>{{5, 1}, {}, {0}}));
    const struct {
        std::vector<int> units;
        int id;
    } commands[] = {{{4, 5, 0}, 2}, {{}, 0}, {{1}, 0}};
    for (size_t i = 0; i < std::size(commands); ++i) {
        EXPECT_EQ(map.StartCommands[i].Units, commands[i].units) << i;
        EXPECT_EQ(map.StartCommands[i].ID, commands[i].id) << i;
    }
    const int reserves[][2] = {{1, 5}, {0, 0}, {0, 4}};
    for (size_t i = 0; i < std::size(reserves); ++i) {
        EXPECT_EQ(map.ReservePositions[i].Artillery, reserves[i][0]) << i;
        EXPECT_EQ(map.ReservePositions[i].Truck, reserves[i][1]) << i;
    }
}

TEST(MapLinksTest, AnEmptyMapStartsAtOne) {
    CMapInfo map;
    EXPECT_EQ(map.RenumberLinks(), 1);
    std::set<int> used;
    EXPECT_TRUE(map.GetUsedLinkIDs(used));
    EXPECT_TRUE(used.empty());
}

TEST(MapLinksTest, UsedLinkIDsAreEveryReferenceButNotTheObjectsOwn) {
    CMapInfo map;
    map.Objects = {LinkedObject(1, 2), LinkedObject(2, 0), LinkedObject(3, 50)};
    map.ScenarioObjects = {LinkedObject(4, 60)};
    map.Entrenchments.resize(2);
    map.Entrenchments[1].Sections = {{0, 70}, {71}};
    map.Bridges = {{80, 0, 81}};
    map.StartCommands = {Command({90, 0}, 91), Command({}, 0)};
    map.ReservePositions = {LinkedReserve(100, 0), LinkedReserve(0, 101)};
    // The -5 shows that numbers are added to the set without clearing it. The 2 is expected
    // because the first object links with it; 1, 3 and 4 have no reference to them.
    std::set<int> used = {-5};
    EXPECT_TRUE(map.GetUsedLinkIDs(used));
    EXPECT_EQ(used, (std::set<int>{-5, 2, 50, 60, 70, 71, 80, 81, 90, 91, 100, 101}));
}

}  // namespace
