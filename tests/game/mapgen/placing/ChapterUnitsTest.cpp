// Placing a chapter's units: which objects a level's table replaces and by
// what, the debugger lines of a table with only zero weights, the frame
// index of a squad that replaces a vehicle, the unit creations the map takes
// over, the draws made, and a context or level that is not there.
#include "game/mapgen/placing/ChapterUnits.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/database/ObjectKinds.h"
#include "game/database/stats/BuildingRPGStats.h"
#include "game/database/stats/ObjectBaseRPGStats.h"
#include "game/database/units/MechUnitRPGStats.h"
#include "game/database/units/SquadRPGStats.h"
#include "game/mapgen/RecordForms.h"
#include "game/mapgen/records/RMContext.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/FakeObjectsDB.h"
#include "tests/support/MainStorageFolder.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/ScriptedRandomGen.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// Each test fills one table level and a map, places the units, and then checks the map's objects,
// the captured debug text and the number of random draws. The fixture registers a fake objects
// database and a scripted random generator as the singletons, so kinds, class codes and draws are
// under the test's control. The level does not go to the placing code directly: it is serialised
// to an XML file in the test storage, and the placing code is given only the context's name and a
// level index.
constexpr int32_t SQUAD_RIFLEMANS = 0;
constexpr int32_t SQUAD_AT_TEAM = 4;
constexpr int32_t ARTILLERY_GUN = 0x40001;
constexpr int32_t ARMOR_MEDIUM = 0x100002;
constexpr const char* CONTEXT = "chapters\\one";

// A unit (SMechUnitRPGStats) or squad (SSquadRPGStats) record of the class.
template <class Record>
std::unique_ptr<SCommonRPGStats> OfClass(int32_t code) {
    // The code is set while the pointer still has the concrete type; the return then converts it
    // to the base pointer that the database takes.
    auto record = std::make_unique<Record>();
    record->Type = code;
    return record;
}

// Names with their single weights, held as running sums.
CTWeightVector<std::string> Names(std::vector<std::string> names, const std::vector<int32_t>& weights) {
    CTWeightVector<std::string> list;
    list.Elements = std::move(names);
    // Weights {1, 2} are stored as {1, 3}, so the last entry is the total that a draw is reduced
    // by. {0, 0} stays {0, 0}, a total of zero.
    int32_t sum = 0;
    for (const int32_t weight : weights)
        list.Weights.push_back(sum += weight);
    return list;
}

// The defaults describe an object that nothing binds: script ID -1 and no other object linked to
// it. Player 0 matches the single place holder table that the fixture creates.
SMapObjectInfo Unit(const std::string& name, int scriptID = -1, int linkID = 0, int frameIndex = -1) {
    SMapObjectInfo object;
    object.Name = name;
    object.Player = 0;
    object.ScriptID = scriptID;
    object.Link.LinkID = linkID;
    object.FrameIndex = frameIndex;
    return object;
}

// Map order is kept, so comparing the result also shows that no object was moved, added or
// dropped.
std::vector<std::string> ObjectNames(const CMapInfo& map) {
    std::vector<std::string> names;
    for (const SMapObjectInfo& object : map.Objects)
        names.push_back(object.Name);
    return names;
}

// The class and player are fixed text, so this fits only an ARMOR_MEDIUM object of player 0.
std::string ZeroWeightsLine(const std::string& unit) {
    return "CreateRandomMap, Place Chapter Units, All table entries has zero weights: armor medium ( "
           "0x100002 ), "
           "player: 0, unit: " +
           unit + "\n";
}

class ChapterUnitsTest : public testing::Test {
protected:
    ChapterUnitsTest() {
        // These three share one class code, so a table entry for ARMOR_MEDIUM applies to a "tank"
        // and can name the other two as its replacements.
        pDatabase->Add("tank", GAME_TYPE_UNIT, OfClass<SMechUnitRPGStats>(ARMOR_MEDIUM));
        pDatabase->Add("t34", GAME_TYPE_UNIT, OfClass<SMechUnitRPGStats>(ARMOR_MEDIUM));
        pDatabase->Add("pz4", GAME_TYPE_UNIT, OfClass<SMechUnitRPGStats>(ARMOR_MEDIUM));
        pDatabase->Add("gun", GAME_TYPE_UNIT, OfClass<SMechUnitRPGStats>(ARTILLERY_GUN));
        pDatabase->Add("unknown_class", GAME_TYPE_UNIT, OfClass<SMechUnitRPGStats>(-1));
        pDatabase->Add("riflemen", GAME_TYPE_SQUAD, OfClass<SSquadRPGStats>(SQUAD_RIFLEMANS));
        pDatabase->Add("at_team", GAME_TYPE_SQUAD, OfClass<SSquadRPGStats>(SQUAD_AT_TEAM));
        pDatabase->Add("tree", GAME_TYPE_OBJECT, std::make_unique<SObjectRPGStats>());
        pDatabase->Add("house", GAME_TYPE_BUILDING, std::make_unique<SBuildingRPGStats>());
        // One entry means that only player 0 has a table; an object of player 1 finds none.
        oLevel.PlaceHolders.resize(1);
        oMap.UnitCreations.Units.resize(1);
    }

    // Writes a context whose only level is oLevel and places its units.
    bool Place() {
        SRMContext context;
        // The level is copied and the file rewritten on each call, so a test can change oLevel in
        // a loop and call Place again.
        context.Levels = {oLevel};
        oStorage.Write("data/chapters/one.xml", WriteTree([&](IDataTree* tree) {
                           SerializeTreeRecord(tree, CONTEXT_ELEMENT, context);
                       }));
        return PlaceChapterUnits(oMap, CONTEXT, 0);
    }

    // The table is keyed by class code, and each key holds a weighted list of replacement names.
    CPlaceHolderTable& Player0() { return oLevel.PlaceHolders[0]; }

    CMainStorageFolder oStorage;
    // Must be declared before its slot: members are initialised in declaration order, and the
    // slot's initialiser reads this pointer. The same holds for pRandom below.
    CRefPtr<CFakeObjectsDB> pDatabase = new CFakeObjectsDB;
    CRegistrySlot oDatabaseSlot{SINGLETON_OBJECTS_DB, pDatabase};
    CRefPtr<CScriptedRandomGen> pRandom = new CScriptedRandomGen;
    CRegistrySlot oRandomSlot{SINGLETON_RANDOM_GEN, pRandom};
    CDebugOutputCapture oOutput;
    SRMTemplateUnitsTable oLevel;
    CMapInfo oMap;
};

TEST_F(ChapterUnitsTest, ObjectsThatAreNoUnitOrSquadAreNeverReplaced) {
    // Names that are no class read as code -1: a table holding one must not
    // reach trees, buildings or units of an unknown class.
    Player0()[-1] = Names({"t34"}, {1});
    // The script IDs make these bound objects, so being bound does not get them replaced either.
    // The list for -1 has a positive total, so reaching it would also show up as a draw.
    oMap.Objects = {Unit("tree", 3), Unit("house", 4), Unit("unknown_class", 5), Unit("not_in_database", 6)};
    ASSERT_TRUE(Place());
    EXPECT_EQ(ObjectNames(oMap),
              (std::vector<std::string>{"tree", "house", "unknown_class", "not_in_database"}));
    EXPECT_EQ(pRandom->Draws(), 0u);
    EXPECT_EQ(oOutput.Text(), "");
}

TEST_F(ChapterUnitsTest, ZeroWeightsReplaceOnlyABoundObjectByTheFirstName) {
    struct SCase {
        const char* what;
        int scriptID;
        int linkID;
        bool referred;  // another object's LinkWith names the LinkID
        bool bound;
    };
    // All three carry LinkID 4. The first shows that a LinkID alone binds nothing: it counts only
    // when another object's LinkWith names it.
    const SCase cases[] = {
        {"unbound", -1, 4, false, false},
        {"with a script ID", 2, 4, false, true},
        {"with a LinkID used elsewhere", -1, 4, true, true},
    };
    Player0()[ARMOR_MEDIUM] = Names({"t34", "pz4"}, {0, 0});
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The captured text accumulates, so lines of the previous case would otherwise be compared
        // again.
        oOutput.Clear();
        // The objects are made anew because a bound case leaves the tank renamed to "t34".
        oMap.Objects = {Unit("tank", c.scriptID, c.linkID)};
        if (c.referred) {
            oMap.Objects.push_back(Unit("tree"));
            oMap.Objects.back().Link.LinkWith = c.linkID;
        }
        ASSERT_TRUE(Place());
        // A bound object gives both lines, and the first still names the placeholder, "tank", not
        // its replacement.
        std::string expected = ZeroWeightsLine("tank");
        if (c.bound)
            expected += "CreateRandomMap, Place Chapter Units, Override unit to: t34, ( ScriptID: " +
                        std::to_string(c.scriptID) + ", LinkID: 4 )\n";
        EXPECT_EQ(oOutput.Text(), expected);
        EXPECT_EQ(oMap.Objects[0].Name, c.bound ? "t34" : "tank");
        EXPECT_EQ(pRandom->Draws(), 0u);
    }
}

TEST_F(ChapterUnitsTest, AnEmptyListLeavesEvenABoundObject) {
    // With no first name to fall back on, script ID 2 changes nothing and only the zero-weights
    // line is expected.
    Player0()[ARMOR_MEDIUM] = Names({}, {});
    oMap.Objects = {Unit("tank", 2)};
    ASSERT_TRUE(Place());
    EXPECT_EQ(oMap.Objects[0].Name, "tank");
    EXPECT_EQ(oOutput.Text(), ZeroWeightsLine("tank"));
}

TEST_F(ChapterUnitsTest, OnlyASquadReplacingAVehicleOrGunStartsAtFrameZero) {
    struct SCase {
        const char* placeholder;
        const char* replacement;
        int frameIndex;
    };
    // Every placeholder starts at frame 3. Squad for squad and vehicle for gun keep it; only the
    // squad that takes the gun's place goes to 0.
    const SCase cases[] = {
        {"gun", "riflemen", 0},
        {"at_team", "riflemen", 3},
        {"gun", "t34", 3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.placeholder) + " -> " + c.replacement);
        // Both classes get the same one-name list, so whichever class the placeholder has, the
        // draw can only pick this replacement.
        Player0()[ARTILLERY_GUN] = Names({c.replacement}, {1});
        Player0()[SQUAD_AT_TEAM] = Names({c.replacement}, {1});
        oMap.Objects = {Unit(c.placeholder, -1, 0, 3)};
        ASSERT_TRUE(Place());
        EXPECT_EQ(oMap.Objects[0].Name, c.replacement);
        EXPECT_EQ(oMap.Objects[0].FrameIndex, c.frameIndex);
    }
}

TEST_F(ChapterUnitsTest, TheTablesUnitCreationsReplaceTheMapsButForItsAppearPoints) {
    oLevel.UnitCreation.Units.resize(3);
    for (size_t i = 0; i < 3; ++i) {
        oLevel.UnitCreation.Units[i].PartyName = "party" + std::to_string(i);
        oLevel.UnitCreation.Units[i].Aviation.RelaxTime = 40 + static_cast<int32_t>(i);
        // These points must never reach the map: the first unit keeps the map's own, and the two
        // that the map did not have end up with none.
        oLevel.UnitCreation.Units[i].Aviation.AppearPoints = {CVec3{9, 9, 9}};
    }
    oMap.UnitCreations.Units[0].PartyName = "map";
    oMap.UnitCreations.Units[0].Aviation.AppearPoints = {CVec3{1, 2, 3}, CVec3{4, 5, 6}};
    ASSERT_TRUE(Place());

    const std::vector<SUnitCreationInfo>& units = oMap.UnitCreations.Units;
    // Asserted, not just expected, because the loop below indexes three entries while the map
    // began with one.
    ASSERT_EQ(units.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(units[i].PartyName, "party" + std::to_string(i));
        EXPECT_EQ(units[i].Aviation.RelaxTime, 40 + static_cast<int32_t>(i));
    }
    ASSERT_EQ(units[0].Aviation.AppearPoints.size(), 2u);
    EXPECT_EQ(units[0].Aviation.AppearPoints[1].y, 5.0f);
    EXPECT_TRUE(units[1].Aviation.AppearPoints.empty());
    EXPECT_TRUE(units[2].Aviation.AppearPoints.empty());
}

TEST_F(ChapterUnitsTest, EveryPlaceholderWithAPositiveTotalDrawsOnce) {
    Player0()[ARMOR_MEDIUM] = Names({"t34", "pz4"}, {1, 2});
    Player0()[ARTILLERY_GUN] = Names({"t34"}, {0});
    // The third value is a spare. Should the gun or the other player's tank draw as well, the
    // count would exceed 2.
    pRandom->SetScript({0, 2, 4});
    // The gun's list totals zero and the gun is unbound, so it stays without using up a scripted
    // value.
    oMap.Objects = {Unit("tank"), Unit("gun"), Unit("tree"), Unit("tank"), Unit("tank")};
    oMap.Objects[4].Player = 1;  // a player the table has no place holders for
    ASSERT_TRUE(Place());
    // Draws 0 and 2, modulo the total 3, pick the first and the second name.
    EXPECT_EQ(ObjectNames(oMap), (std::vector<std::string>{"t34", "gun", "tree", "pz4", "tank"}));
    EXPECT_EQ(pRandom->Draws(), 2u);
}

TEST_F(ChapterUnitsTest, AMissingContextOrLevelLeavesTheMap) {
    Player0()[ARMOR_MEDIUM] = Names({"t34"}, {1});
    // Three creations against the map's one, so that taking them over by mistake would change the
    // size checked below.
    oLevel.UnitCreation.Units.resize(3);
    oMap.Objects = {Unit("tank")};
    SRMContext context;
    context.Levels = {oLevel};
    const std::string xml =
        WriteTree([&](IDataTree* tree) { SerializeTreeRecord(tree, CONTEXT_ELEMENT, context); });
    // Written here because Place always asks for CONTEXT and level 0, while this test needs other
    // names and levels.
    oStorage.Write("data/chapters/one.xml", xml);
    struct SCase {
        const char* context;
        int level;
    };
    // The context has one level, so -1 and 1 lie just outside the valid index 0 on either side.
    const SCase cases[] = {{"chapters\\none", 0}, {CONTEXT, -1}, {CONTEXT, 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.context << " level " << c.level);
        EXPECT_FALSE(PlaceChapterUnits(oMap, c.context, c.level));
        EXPECT_EQ(ObjectNames(oMap), std::vector<std::string>{"tank"});
        EXPECT_EQ(oMap.UnitCreations.Units.size(), 1u);
    }
    EXPECT_EQ(pRandom->Draws(), 0u);
}

}  // namespace
