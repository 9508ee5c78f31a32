/*
 * Checks how a campaign unit carries its six values from mission to mission. A working set changes
 * during play, a committed set is what the next mission begins with, and the gains record what the
 * last commit added: BeginMission copies committed to working, CommitMission stores the working
 * set, and RevertMission drops it. Setting the level also sets two of the values, the experience
 * at which the next and the current level begin, from the levels of the unit's type. The type
 * therefore has to be named, and the type database registered, before a level is set.
 */
#include "game/scenario/ScenarioUnit.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "game/shell/text/TextManager.h"
#include "tests/game/scenario/ScenarioTestSupport.h"
#include "tests/game/shell/text/TextFixture.h"

namespace {

// A text manager over a main data storage that holds the display name
// "names\ivan", registered while it lives.
class CNames {
public:
    // The text is written before the manager is set up, and the manager is registered last, so a
    // unit that looks it up finds it ready.
    explicit CNames(EStorageKind kind) : oStorage(kind) {
        oStorage.Write("names\\ivan.txt", Utf16File(L"Ivan"));
        pTexts->Init();
        oSlot.Set(pTexts);
    }

    CMainStorage oStorage;
    CRefPtr<CTextManager> pTexts = new CTextManager;
    CRegistrySlot oSlot{GetSingletonGlobal_Hook(), SINGLETON_TEXT_MANAGER};
};

// The codes differ so that no two types share a class, which lets "bare" have one without levels
// of its own.
constexpr int TANK_CLASS = 0x100001;
constexpr int FLAT_CLASS = 0x40001;
constexpr int BARE_CLASS = 0x40002;

// Unit types whose levels begin at 0, 100, 300 ("rifleman"), 0, 200, 500
// ("tank") and 0, 100, 100, 400 ("flat"); "bare" has a class without levels
// of its own, "house" is no unit and "nothing" is unknown.
class ScenarioUnitTest : public testing::Test {
protected:
    ScenarioUnitTest() {
        pTypes->AddType("rifleman", RIFLEMAN_CLASS, {0, 100, 300});
        pTypes->AddType("tank", TANK_CLASS, {0, 200, 500});
        pTypes->AddType("flat", FLAT_CLASS, {0, 100, 100, 400});
        pTypes->AddType("bare", BARE_CLASS, {});
        pTypes->AddOtherType("house");
        oTypesSlot.Set(pTypes);
    }

    // A unit of the type at the level with the experience, its values
    // committed.
    static CRefPtr<CScenarioUnit> Unit(const char* type, int level, int experience) {
        // The name comes first because setting the level looks up the type's levels. The commit at
        // the end gives BeginMission and RevertMission these values to return to.
        CRefPtr<CScenarioUnit> unit = new CScenarioUnit;
        unit->SetName(type);
        unit->InitIndex(0);
        unit->SetValue(UNIT_VALUE_LEVEL, level);
        unit->SetValue(UNIT_VALUE_EXPERIENCE, experience);
        unit->CommitMission();
        return unit;
    }

    // The order is experience, level, two further values, start of the next level, start of the
    // current level; the expected lists in the tests follow it.
    static std::vector<int> Values(IScenarioUnit* unit) {
        std::vector<int> values;
        for (int index = 0; index < NUM_UNIT_VALUES; ++index)
            values.push_back(unit->GetValue(index));
        return values;
    }

    static std::vector<int> Gains(IScenarioUnit* unit) {
        std::vector<int> gains;
        for (int index = 0; index < NUM_UNIT_VALUES; ++index)
            gains.push_back(unit->GetGain(index));
        return gains;
    }

    // The committed values, as the next mission begins with them.
    static std::vector<int> Committed(CScenarioUnit* unit) {
        // Starting a mission overwrites the working values and clears the gains, so a test has to
        // look at those before it calls this.
        unit->BeginMission();
        return Values(unit);
    }

    CRefPtr<CUnitTypes> pTypes = new CUnitTypes;
    CRegistrySlot oTypesSlot{GetSingletonGlobal_Hook(), SINGLETON_OBJECTS_DB};
};

TEST_F(ScenarioUnitTest, TheLevelSetsTheThresholdsFromTheUnitsExperienceLevels) {
    // Level n reads entry n + 1 for the next start and entry n for the current one, each held
    // within the table. For "rifleman" level 1 gives 300 and 100, level 2 gives 300 twice, and -1
    // gives 0 twice. At INT_MAX adding one before limiting would overflow.
    const struct {
        const char* type;
        int level;
        int next;
        int current;
    } cases[] = {
        {"rifleman", 0, 100, 0},
        {"rifleman", 1, 300, 100},
        {"rifleman", 2, 300, 300},
        // Levels outside the table read the nearest one.
        {"rifleman", 7, 300, 300},
        {"rifleman", -1, 0, 0},
        {"rifleman", INT_MIN, 0, 0},
        {"rifleman", INT_MAX, 300, 300},
        // The database's default levels, or none at all.
        {"bare", 1, 0, 0},
        {"house", 1, 0, 0},
        {"nothing", 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.level);
        CRefPtr<CScenarioUnit> unit = new CScenarioUnit;
        unit->SetName(c.type);
        // A value no table contains shows that setting the level really writes the threshold, even
        // where the result is 0.
        unit->SetValue(UNIT_VALUE_NEXT_LEVEL_EXPERIENCE, -7);
        unit->SetValue(UNIT_VALUE_LEVEL, c.level);
        EXPECT_EQ(unit->GetValue(UNIT_VALUE_NEXT_LEVEL_EXPERIENCE), c.next);
        EXPECT_EQ(unit->GetValue(UNIT_VALUE_LEVEL_EXPERIENCE), c.current);
    }
}

// Experience of 1000 is far beyond the 300 of the next level, yet the level stays 1: promotion is
// a separate step for the caller. Lowering the level through AddValue moves the thresholds just as
// SetValue does.
TEST_F(ScenarioUnitTest, OnlyTheLevelMovesTheThresholds) {
    CRefPtr<CScenarioUnit> unit = Unit("rifleman", 1, 150);
    unit->SetValue(UNIT_VALUE_EXPERIENCE, 999);
    unit->AddValue(UNIT_VALUE_EXPERIENCE, 1);
    EXPECT_EQ(Values(unit), (std::vector<int>{1000, 1, 0, 0, 300, 100}));
    unit->AddValue(UNIT_VALUE_LEVEL, -1);
    EXPECT_EQ(Values(unit), (std::vector<int>{1000, 0, 0, 0, 100, 0}));
}

// InitIndex commits just the start of the next level, 300. The level and the current start that
// were set before it are not committed, so the next mission begins with 0 for them.
TEST_F(ScenarioUnitTest, ANewUnitCommitsTheThresholdOfItsNextLevel) {
    CRefPtr<CScenarioUnit> unit = new CScenarioUnit;
    unit->SetName("rifleman");
    unit->SetValue(UNIT_VALUE_LEVEL, 1);
    unit->InitIndex(3);
    EXPECT_EQ(unit->GetIndex(), 3);
    EXPECT_EQ(Committed(unit), (std::vector<int>{0, 0, 0, 0, 300, 0}));
}

TEST_F(ScenarioUnitTest, ChangingTheTypeKeepsTheProgressWithinTheLevel) {
    // The share of the level already covered is carried over. 150 lies a quarter of the way from
    // 100 to 300, and a quarter of the way from 200 to 500 is 275. Below the start the share is
    // negative: 50 gives -0.25 and so 125. Where the old level has no span, the new experience is
    // the start of the new level. The level number itself is not changed, even beyond the new
    // table.
    const struct {
        const char* name;
        const char* from;
        int level;
        int experience;
        const char* to;
        std::vector<int> values;
    } cases[] = {
        {"in proportion", "rifleman", 1, 150, "tank", {275, 1, 0, 0, 500, 200}},
        {"from the first level", "rifleman", 0, 50, "tank", {100, 0, 0, 0, 200, 0}},
        {"at the last level", "rifleman", 2, 350, "tank", {500, 2, 0, 0, 500, 500}},
        {"into a shorter table", "flat", 3, 450, "tank", {500, 3, 0, 0, 500, 500}},
        {"below the level's start", "rifleman", 1, 50, "tank", {125, 1, 0, 0, 500, 200}},
        // Levels 1 and 2 of "flat" both begin at 100: no span to keep.
        {"between equal levels", "flat", 1, 100, "tank", {200, 1, 0, 0, 500, 200}},
        {"to a type without levels", "rifleman", 1, 150, "house", {0, 1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRefPtr<CScenarioUnit> unit = Unit(c.from, c.level, c.experience);
        unit->ChangeType(c.to);
        EXPECT_EQ(unit->GetName(), c.to);
        EXPECT_EQ(Values(unit), c.values);
        // The change of type is committed at once and does not wait for the mission to be won.
        EXPECT_EQ(Committed(unit), c.values);
    }
}

TEST_F(ScenarioUnitTest, AWonMissionKeepsTheValuesAndTheirGains) {
    CRefPtr<CScenarioUnit> unit = Unit("rifleman", 1, 150);
    unit->BeginMission();
    unit->AddValue(UNIT_VALUE_EXPERIENCE, 50);
    unit->AddValue(3, -2);
    unit->CommitMission();

    // A gain is the working value minus the committed one before it, here 200 - 150 = 50; it may
    // be negative, as for value 3.
    EXPECT_EQ(Gains(unit), (std::vector<int>{50, 0, 0, -2, 0, 0}));
    EXPECT_EQ(Committed(unit), (std::vector<int>{200, 1, 0, -2, 300, 100}));
    // The next mission begins without gains.
    EXPECT_EQ(Gains(unit), (std::vector<int>(NUM_UNIT_VALUES, 0)));
}

TEST_F(ScenarioUnitTest, AMissionNotWonFallsBackToItsStart) {
    CRefPtr<CScenarioUnit> unit = Unit("rifleman", 1, 150);
    unit->BeginMission();
    unit->AddValue(UNIT_VALUE_EXPERIENCE, 50);
    // This also moves the thresholds to 300 and 300, so the check below shows that they go back
    // together with the level.
    unit->SetValue(UNIT_VALUE_LEVEL, 2);
    unit->SetFlag();
    unit->RevertMission();

    EXPECT_EQ(Values(unit), (std::vector<int>{150, 1, 0, 0, 300, 100}));
    EXPECT_EQ(Gains(unit), (std::vector<int>(NUM_UNIT_VALUES, 0)));
    EXPECT_FALSE(unit->IsFlagged());
}

TEST_F(ScenarioUnitTest, AFallenUnitMayLoseALevel) {
    // A demoted unit goes one level down and gets exactly the experience at which that level
    // begins: from level 2 to 1 with 100. Level 0 stays 0, level 9 comes down to the last level of
    // the table, 2, and a type without levels ends at 0. Without demotion the 350 stays, but the
    // flag is cleared in both cases.
    const struct {
        const char* type;
        int level;
        bool demote;
        std::vector<int> values;
    } cases[] = {
        {"rifleman", 2, true, {100, 1, 0, 0, 300, 100}}, {"rifleman", 0, true, {0, 0, 0, 0, 100, 0}},
        {"rifleman", 9, true, {300, 2, 0, 0, 300, 300}}, {"rifleman", 2, false, {350, 2, 0, 0, 300, 300}},
        {"house", 2, true, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.level << " " << c.demote);
        CRefPtr<CScenarioUnit> unit = Unit(c.type, c.level, 350);
        unit->SetFlag();
        unit->LevelDown(c.demote);
        EXPECT_FALSE(unit->IsFlagged());
        EXPECT_EQ(Values(unit), c.values);
    }
}

TEST_F(ScenarioUnitTest, IndicesOutsideTheSixValuesAnswerNothing) {
    CRefPtr<CScenarioUnit> unit = Unit("rifleman", 1, 150);
    unit->BeginMission();
    unit->AddValue(UNIT_VALUE_EXPERIENCE, 5);
    unit->CommitMission();
    const std::vector<int> values = Values(unit);
    // 6 is the first index past the end. Writes outside are ignored and reads give 0, and the
    // comparison with the values taken before shows that no neighbour was changed.
    for (const int index : {-1, 6, 7, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(index);
        unit->SetValue(index, 9);
        unit->AddValue(index, 9);
        EXPECT_EQ(unit->GetValue(index), 0);
        EXPECT_EQ(unit->GetGain(index), 0);
    }
    EXPECT_EQ(Values(unit), values);
    EXPECT_EQ(unit->GetGain(UNIT_VALUE_EXPERIENCE), 5);
}

// Signed overflow is undefined in C++, so the unit must add and subtract with wrapping. INT_MIN -
// 1 becomes INT_MAX, and the gain INT_MAX - INT_MIN wraps back to the -1 that was added.
TEST_F(ScenarioUnitTest, ValuesWrapInsteadOfOverflowing) {
    CRefPtr<CScenarioUnit> unit = Unit("rifleman", 1, INT_MIN);
    unit->BeginMission();
    unit->AddValue(UNIT_VALUE_EXPERIENCE, -1);
    EXPECT_EQ(unit->GetValue(UNIT_VALUE_EXPERIENCE), INT_MAX);
    unit->CommitMission();
    EXPECT_EQ(unit->GetGain(UNIT_VALUE_EXPERIENCE), -1);
}

TEST_F(ScenarioUnitTest, TheDisplayNameComesFromTheTextManager) {
    CNames names{EStorageKind::FOLDER};

    CRefPtr<CScenarioUnit> unit = Unit("rifleman", 1, 150);
    unit->SetNameKey("names\\ivan");
    ASSERT_NE(unit->GetNameText(), nullptr);
    EXPECT_STREQ(unit->GetNameText()->GetText(), L"Ivan");
    EXPECT_EQ(unit->GetNameKey(), "names\\ivan");

    unit->SetNameKey("names\\nobody");
    // An unknown key leaves no text, not even the former one, but the key is kept as given.
    EXPECT_EQ(unit->GetNameText(), nullptr);
    EXPECT_EQ(unit->GetNameKey(), "names\\nobody");
}

TEST_F(ScenarioUnitTest, AUnitComesBackFromASave) {
    CNames names{EStorageKind::MEMORY};

    CRefPtr<CScenarioUnit> unit = Unit("rifleman", 1, 150);
    unit->InitIndex(4);
    unit->BeginMission();
    unit->AddValue(UNIT_VALUE_EXPERIENCE, 20);
    unit->CommitMission();
    // A change after the commit makes the working values differ from the committed ones (7 against
    // 0 at index 2), so a save that mixed up the two sets would be noticed.
    unit->AddValue(2, 7);
    unit->SetFlag();
    unit->SetNameKey("names\\ivan");

    CRefPtr<CScenarioUnit> loaded = RoundTrip(unit.Get());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), "rifleman");
    EXPECT_EQ(loaded->GetIndex(), 4);
    EXPECT_TRUE(loaded->IsFlagged());
    EXPECT_EQ(loaded->GetNameKey(), "names\\ivan");
    // A saved game keeps the text manager's texts by name; here the
    // reference alone comes back.
    EXPECT_NE(loaded->GetNameText(), nullptr);
    EXPECT_EQ(Values(loaded), Values(unit));
    EXPECT_EQ(Gains(loaded), Gains(unit));
    // Compared last, because reading the committed values begins a mission on both units.
    EXPECT_EQ(Committed(loaded), Committed(unit));
}

// Longer lists are cut to six and shorter ones filled with zeros, so each index from 0 to 5 can be
// read after any such load. The thresholds 5 and 6 come straight from the save and are not worked
// out again from the level.
TEST_F(ScenarioUnitTest, LoadedValuesAreSixLong) {
    std::vector<int> eight = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> four = {1, 2, 3, 4};
    CRefPtr<CScenarioUnit> unit = new CScenarioUnit;
    LoadWritten(unit.Get(), [&](IStructureSaver* saver) {
        SerializeRawVector(saver, 2, four);
        SerializeRawVector(saver, 3, eight);
        SerializeRawVector(saver, 8, four);
    });
    EXPECT_EQ(Values(unit), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Gains(unit), (std::vector<int>{1, 2, 3, 4, 0, 0}));
    EXPECT_EQ(Committed(unit), (std::vector<int>{1, 2, 3, 4, 0, 0}));
}

TEST_F(ScenarioUnitTest, LosingTheLastOwnerEmptiesTheUnit) {
    CRefPtr<CScenarioUnit> unit = Unit("rifleman", 1, 150);
    unit->InitIndex(2);
    unit->SetFlag();
    { COwnerPtr<CScenarioUnit> owner = unit.Get(); }
    // The owner ended with its block, while `unit` still holds a reference that does not own. The
    // object therefore remains in memory but is emptied, committed values included, and its index
    // returns to -1.
    EXPECT_FALSE(unit->IsValid());
    EXPECT_EQ(unit->GetName(), "");
    EXPECT_EQ(unit->GetIndex(), -1);
    EXPECT_FALSE(unit->IsFlagged());
    EXPECT_EQ(Values(unit), (std::vector<int>(NUM_UNIT_VALUES, 0)));
    EXPECT_EQ(Committed(unit), (std::vector<int>(NUM_UNIT_VALUES, 0)));
}

}  // namespace
