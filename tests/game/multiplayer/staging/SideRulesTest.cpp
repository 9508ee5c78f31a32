#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/crt/Rand.h"
#include "tests/game/multiplayer/staging/StagingTestSupport.h"

namespace {

constexpr int RANDOM = 100;  // stands for the Random entry, wherever it lies
constexpr int SEEDS = 300;

std::string SidesText(const std::vector<SSideInfo>& sides) {
    std::string text;
    for (const SSideInfo& side : sides)
        text.append("{").append(std::to_string(side.capacity)).append(",").append(side.name).append("}");
    return text;
}

// A room on the map of these parties with the players joined, slot after
// slot, on the given sides (RANDOM for the Random entry).
CRefPtr<CTestGameCreation> RoomWith(const std::vector<std::string>& parties, const std::vector<int>& sides,
                                    int diplomacies = -1) {
    CRefPtr<CTestGameCreation> room = new CTestGameCreation;
    room->SetMap(parties, 16, diplomacies);
    for (size_t slot = 0; slot < sides.size(); ++slot)
        room->Join(static_cast<int>(slot), sides[slot] == RANDOM ? room->GetRandomSide() : sides[slot]);
    return room;
}

TEST(SideRulesTest, SidesCountThePartiesAndEndWithRandom) {
    struct SCase {
        std::vector<std::string> parties;
        int diplomacies;
        int maxPlayers;
        std::string sides;
        int playersInMap;
        int maxPlayersAfter;
    };
    const SCase cases[] = {
        {{"A", "A", "A"}, 4, 16, "{3,A}{3,A}{100000,Random}", 3, 3},
        {{"A", "B", "A"}, 4, 16, "{2,A}{1,B}{100000,Random}", 3, 3},
        {{"A", "B", "C", "B"}, 5, 2, "{1,A}{2,B}{1,C}{100000,Random}", 4, 2},
        {{}, 1, 16, "{100000,Random}", 0, 0},
        // No diplomacies: the map's count is -1, the game's cap stays at 0.
        {{"A", "B"}, 0, 16, "{1,A}{1,B}{100000,Random}", -1, 0},
    };
    for (const SCase& c : cases) {
        CRefPtr<CTestGameCreation> room = new CTestGameCreation;
        room->vSides = {{7, "Old"}};
        room->oQuickMapInfo.Parties = c.parties;
        room->oQuickMapInfo.Diplomacies.assign(static_cast<size_t>(c.diplomacies), 0);
        room->oGameInfo.maxPlayers = c.maxPlayers;
        EXPECT_EQ(room->BuildSides(), c.playersInMap) << c.sides;
        EXPECT_EQ(SidesText(room->vSides), c.sides);
        EXPECT_EQ(room->oGameInfo.maxPlayers, c.maxPlayersAfter) << c.sides;
    }
}

TEST(SideRulesTest, AllOnOneSideOnlyWithoutRivalsOrRandomCompanions) {
    struct SCase {
        std::vector<int> sides;
        bool expected;
    };
    const SCase cases[] = {
        {{}, true},
        {{0}, true},
        {{RANDOM}, true},
        {{0, 0}, true},
        {{0, 1}, false},
        {{0, RANDOM}, false},
        {{RANDOM, 0}, false},
        {{RANDOM, RANDOM}, false},
        {{1, 1, 1}, true},
        {{1, 1, 0}, false},
        // An index past the list is Random too.
        {{0, 7}, false},
    };
    for (const SCase& c : cases) {
        CRefPtr<CTestGameCreation> room = RoomWith({"A", "B"}, c.sides);
        EXPECT_EQ(room->AllOnOneSide(), c.expected) << ::testing::PrintToString(c.sides);
    }
    // Players who have not finished joining do not count.
    CRefPtr<CTestGameCreation> room = RoomWith({"A", "B"}, {0});
    room->Join(1, 1).state = PLAYER_SLOT_CONNECTED;
    EXPECT_TRUE(room->AllOnOneSide());
}

TEST(SideRulesTest, CanStartWhenEveryoneIsReadyHasTheMapAndFits) {
    // Sides A (2 places), B (1 place), Random.
    struct SCase {
        std::vector<int> sides;
        int notReadySlot;
        int maxPlayers;  // after the sides are built; 0 keeps the map's 3
        bool expected;
        // A ready player still receiving the map files, at this progress.
        int receivingSlot = -1;
        int progress = 0;
    };
    const SCase cases[] = {
        {{0, 1}, -1, 0, true},
        {{0, 1}, 1, 0, false},
        {{0, 0, 1}, -1, 0, true},
        {{1, 1}, -1, 0, false},
        {{0, 0, 0}, -1, 16, false},
        {{0, 0, RANDOM}, -1, 0, true},
        {{RANDOM, RANDOM, RANDOM}, -1, 0, true},
        {{0, RANDOM}, -1, 1, false},
        // The fourth Random player finds no place on a real side.
        {{RANDOM, RANDOM, RANDOM, RANDOM}, -1, 16, false},
        {{0, 0, 1, RANDOM}, -1, 16, false},
        {{0, 0, 1, 9}, -1, 16, false},
        {{0, 1}, -1, 0, false, 1, 0},
        {{0, 1}, -1, 0, false, 1, 99},
        {{0, 1}, -1, 0, true, 1, 100},
    };
    for (const SCase& c : cases) {
        CRefPtr<CTestGameCreation> room = RoomWith({"A", "B", "A"}, c.sides);
        if (c.notReadySlot >= 0)
            room->vPlayers[static_cast<size_t>(c.notReadySlot)].ready = false;
        if (c.receivingSlot >= 0)
            room->vPlayers[static_cast<size_t>(c.receivingSlot)].progress = static_cast<uint8_t>(c.progress);
        if (c.maxPlayers > 0)
            room->oGameInfo.maxPlayers = c.maxPlayers;
        EXPECT_EQ(room->CanStart(), c.expected)
            << ::testing::PrintToString(c.sides) << " " << c.notReadySlot << " " << c.progress;
    }
}

TEST(SideRulesTest, CopiesOfTheOnePartySideShareItsPlaces) {
    // A one-party map lists its side twice, both copies over the same
    // Parties entries; three diplomacies is what a map file holds by default.
    struct SCase {
        std::vector<std::string> parties;
        int diplomacies;
        std::vector<int> sides;
        bool expected;
    };
    const SCase cases[] = {
        {{"A"}, 3, {1, 0}, false},
        {{"A"}, 3, {0, 1}, false},
        {{"A"}, 3, {0}, true},
        {{"A"}, 3, {1}, true},
        {{"A"}, 3, {RANDOM}, true},
        {{"A"}, 3, {0, RANDOM}, false},
        {{"A", "A"}, 3, {1, 0}, true},
        {{"A", "A"}, 3, {1, 1}, true},
        {{"A", "A"}, 3, {1, RANDOM}, true},
        {{"A", "A", "A"}, 4, {0, 1, 1}, true},
        {{"A", "A", "A"}, 4, {0, 0, RANDOM}, true},
        {{"A", "A", "A"}, 5, {0, 1, 1, RANDOM}, false},
        {{"A", "A", "A"}, 5, {RANDOM, 1, RANDOM, 0}, false},
    };
    for (const SCase& c : cases) {
        CRefPtr<CTestGameCreation> room = RoomWith(c.parties, c.sides, c.diplomacies);
        EXPECT_EQ(room->CanStart(), c.expected)
            << ::testing::PrintToString(c.parties) << " " << ::testing::PrintToString(c.sides);
    }
}

struct SDrawCase {
    std::vector<std::string> parties;
    std::vector<int> sides;
    unsigned seed = 1;
};

// The room after the assignment, from the seed given.
struct SAssigned {
    bool couldStart = false;
    std::vector<SSideInfo> sideList;
    std::vector<int> sides;
    std::vector<int> logicIDs;
    // What rand() gives next: the draws the assignment made.
    int nextRand = 0;
};

SAssigned Assign(const SDrawCase& c) {
    CRefPtr<CTestGameCreation> room = RoomWith(c.parties, c.sides);
    SAssigned assigned;
    assigned.couldStart = room->CanStart();
    // Every LogicID seen afterwards then comes from the assignment.
    for (size_t slot = 0; slot < c.sides.size(); ++slot)
        room->vPlayers[slot].logicID = -1;
    NCrt::srand(c.seed);
    room->AssignSidesAndLogicIDs();
    assigned.nextRand = NCrt::rand();
    assigned.sideList = room->vSides;
    for (size_t slot = 0; slot < c.sides.size(); ++slot) {
        assigned.sides.push_back(room->vPlayers[slot].side);
        assigned.logicIDs.push_back(room->vPlayers[slot].logicID);
    }
    return assigned;
}

std::vector<SAssigned> AssignOverSeeds(const SDrawCase& c) {
    std::vector<SAssigned> all;
    for (unsigned seed = 1; seed <= SEEDS; ++seed) {
        SDrawCase seeded = c;
        seeded.seed = seed;
        all.push_back(Assign(seeded));
    }
    return all;
}

// Every player on a real side, each on a distinct map slot of its side's
// name, no side above its capacity.
void ExpectPlacedOnTheirParties(const std::vector<std::string>& parties, const SAssigned& assigned) {
    const std::vector<SSideInfo>& sideList = assigned.sideList;
    std::set<int> taken;
    std::vector<int> counts(sideList.size(), 0);
    for (size_t slot = 0; slot < assigned.sides.size(); ++slot) {
        const int side = assigned.sides[slot];
        const int logicID = assigned.logicIDs[slot];
        ASSERT_GE(side, 0);
        ASSERT_LT(side, static_cast<int>(sideList.size()) - 1) << "slot " << slot;
        ++counts[static_cast<size_t>(side)];
        ASSERT_GE(logicID, 0) << "slot " << slot;
        ASSERT_LT(logicID, static_cast<int>(parties.size()));
        EXPECT_EQ(parties[static_cast<size_t>(logicID)], sideList[static_cast<size_t>(side)].name);
        EXPECT_TRUE(taken.insert(logicID).second) << "LogicID " << logicID << " given twice";
    }
    for (size_t side = 0; side + 1 < sideList.size(); ++side)
        EXPECT_LE(counts[side], sideList[side].capacity);
}

TEST(SideRulesTest, PlayersDrawMapSlotsOfTheirOwnSideOnly) {
    const SDrawCase cases[] = {
        // Three A slots and two A players, beside a B player.
        {{"A", "B", "A", "A"}, {0, 1, 0}},
        // A one-party map: both copies of the side walk the same slots.
        {{"A", "A", "A"}, {0, 1, 1}},
        {{"A", "A", "A"}, {1, 0, 1}},
        {{"A", "A"}, {0, 1}},
        {{"A", "A"}, {0, RANDOM}},
        {{"A", "A", "A"}, {1, RANDOM, 0}},
        // Random players spread over the room left.
        {{"A", "B", "A", "B"}, {0, RANDOM, RANDOM, RANDOM}},
        {{"A", "A", "A"}, {RANDOM, RANDOM, RANDOM}},
        {{"B", "A", "C", "A", "C"}, {RANDOM, 2, RANDOM, RANDOM, RANDOM}},
    };
    for (const SDrawCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.parties) + " " + ::testing::PrintToString(c.sides));
        const std::optional<std::vector<SAssigned>> all = ResultWithin(&AssignOverSeeds, c);
        ASSERT_TRUE(all.has_value());
        for (size_t i = 0; i < all->size(); ++i) {
            SCOPED_TRACE("seed " + std::to_string(i + 1));
            ASSERT_TRUE((*all)[i].couldStart);
            ExpectPlacedOnTheirParties(c.parties, (*all)[i]);
        }
    }
}

TEST(SideRulesTest, DrawsFollowTheRuntimesSequence) {
    // Worked by hand from the runtime's sequences: seed 1 gives 41, 18467,
    // 6334, 26500, 19169; seed 9 gives 68, 6151, 18175, 22398, 3382; seed
    // 7001 gives 22900, 21984, 12846, 9408, 518. A candidate is drawn as
    // rand() / 32767 x the number of candidates; a shuffle swaps V[i] with
    // V[rand() % (i + 1)]; the walk goes from the last Parties entry.
    struct SCase {
        SDrawCase draw;
        std::vector<int> sides;
        std::vector<int> logicIDs;
        int nextRand;
    };
    const SCase cases[] = {
        // Sides A, B, Random. Slot 0 has candidates {A, B} and draws
        // 22900 -> B; slot 1 has {A} alone and still draws (21984). Sides of
        // one place shuffle nothing.
        {{{"A", "B"}, {RANDOM, RANDOM}, 7001}, {1, 0}, {1, 0}, 12846},
        // Sides {2, A}, {2, B}, Random with one player each: slot 2 has
        // candidates {A, B, Random} and draws 22900 -> Random, which raises
        // its count; then {A, B}, 21984 -> B. A's V [0, -1] becomes [-1, 0]
        // (12846 % 2 = 0): entry 2 gets none, entry 0 slot 0. B's V [1, 2]
        // becomes [2, 1] (9408 % 2 = 0): entry 3 slot 2, entry 1 slot 1.
        {{{"A", "B", "A", "B"}, {0, 1, RANDOM}, 7001}, {0, 1, 1}, {0, 1, 3}, 518},
        // Sides {3, A}, {3, A}, Random. The first copy's V [0, -1, -1] stays
        // as it is (41 % 2 = 1, 18467 % 3 = 2): entry 2 slot 0. The second's
        // [1, -1, -1] becomes [-1, 1, -1] (6334 % 2 = 0), then [-1, -1, 1]
        // (26500 % 3 = 1): entry 0 slot 1, which is free.
        {{{"A", "A", "A"}, {0, 1}, 1}, {0, 1}, {2, 0}, 19169},
        // The same draws with [1, 2, -1] for the second copy: [2, 1, -1],
        // then [2, -1, 1]. Slot 2 draws entry 2, which slot 0 has: it waits;
        // slot 1 gets entry 0; slot 2 then gets the one left, entry 1.
        {{{"A", "A", "A"}, {0, 1, 1}, 1}, {0, 1, 1}, {2, 0, 1}, 19169},
        // First copy: [-1, 0, -1] (68 % 2 = 0), then [-1, -1, 0]
        // (6151 % 3 = 1): entry 0 slot 0. Second: [1, -1, -1] stays
        // (18175 % 2 = 1), then [-1, -1, 1] (22398 % 3 = 0): slot 1 draws
        // entry 0, taken, and gets the first free one, entry 1.
        {{{"A", "A", "A"}, {0, 1}, 9}, {0, 1}, {0, 1}, 3382},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.draw.parties) + " seed " + std::to_string(c.draw.seed));
        const std::optional<SAssigned> assigned = ResultWithin(&Assign, c.draw);
        ASSERT_TRUE(assigned.has_value());
        EXPECT_TRUE(assigned->couldStart);
        EXPECT_EQ(assigned->sides, c.sides);
        EXPECT_EQ(assigned->logicIDs, c.logicIDs);
        EXPECT_EQ(assigned->nextRand, c.nextRand);
    }
}

std::vector<int> SidesAndLogicIDs(const SDrawCase& c) {
    const SAssigned assigned = Assign(c);
    std::vector<int> result = assigned.sides;
    result.insert(result.end(), assigned.logicIDs.begin(), assigned.logicIDs.end());
    return result;
}

TEST(SideRulesTest, TheSameSeedGivesTheSameSides) {
    std::set<std::vector<int>> outcomes;
    for (unsigned seed = 1; seed <= 50; ++seed) {
        const SDrawCase c{{"A", "B", "A", "B", "C"}, {RANDOM, 0, RANDOM, RANDOM, RANDOM}, seed};
        const std::optional<std::vector<int>> first = ResultWithin(&SidesAndLogicIDs, c);
        const std::optional<std::vector<int>> second = ResultWithin(&SidesAndLogicIDs, c);
        ASSERT_TRUE(first.has_value() && second.has_value());
        EXPECT_EQ(*second, *first) << "seed " << seed;
        outcomes.insert(*first);
    }
    // The draws do depend on the seed.
    EXPECT_GT(outcomes.size(), 1u);
}

TEST(SideRulesTest, RandomPlayerWithoutRoomStaysUnplaced) {
    struct SCase {
        SDrawCase draw;
        std::vector<int> logicIDs;
    };
    const SCase cases[] = {
        // A and B hold one player each and are full.
        {{{"A", "B"}, {0, 1, RANDOM}}, {0, 1, -1}},
        // The second copy of a one-party side has no place of its own.
        {{{"A"}, {0, RANDOM}}, {0, -1}},
        // Seed 1: the first copy's [1, -1] stays (41 % 2 = 1), entry 1 slot 1;
        // so does the second's [0, -1] (18467 % 2 = 1): slot 0 draws entry 1,
        // taken, and gets entry 0.
        {{{"A", "A"}, {1, 0, RANDOM}}, {0, 1, -1}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.draw.parties) + " " + ::testing::PrintToString(c.draw.sides));
        const std::optional<SAssigned> assigned = ResultWithin(&Assign, c.draw);
        ASSERT_TRUE(assigned.has_value());
        EXPECT_FALSE(assigned->couldStart);
        const int randomSide = static_cast<int>(assigned->sideList.size()) - 1;
        EXPECT_EQ(assigned->sides.back(), randomSide);
        EXPECT_EQ(assigned->logicIDs, c.logicIDs);
    }
}

}  // namespace
