/*
 * Checks two steps that derive a unit's summary from its guns. SummarizeGuns splits guns into
 * primary and secondary by priority and adds up their ammunition; MarkShellKinds looks at the
 * shells of the guns' weapons and sets or clears the ability to switch shells, both in the action
 * list and in the command mask. The tests fill guns by hand and start the unit with misleading
 * values, so that a result left unwritten is noticed.
 */
#include "game/database/units/GunSummary.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "game/database/units/MechUnitRPGStats.h"
#include "tests/game/database/stats/SetBits.h"
#include "tests/game/database/units/CommandMasks.h"

namespace {

struct SGunText {
    int32_t priority;
    int32_t ammo;
};

// Fields other than these two keep their defaults, so the outcome depends on priority and
// ammunition alone.
std::vector<SBaseGunRPGStats> ReadGuns(const std::vector<SGunText>& texts) {
    std::vector<SBaseGunRPGStats> guns(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        guns[i].Priority = texts[i].priority;
        guns[i].Ammo = texts[i].ammo;
    }
    return guns;
}

// Guns sharing the smallest priority are all primary and their ammunition is summed: priorities 1,
// 1, 3 with 10, 20, 7 rounds give 30 primary and 7 secondary. PrimaryGun is the first of them. A
// negative priority is smaller still and wins over 0.
TEST(GunSummaryTest, TheGunsOfTheSmallestPriorityArePrimary) {
    const struct {
        std::vector<SGunText> guns;
        std::vector<bool> primary;
        int primaryGun;  // -1: none
        int32_t primaryAmmo;
        int32_t secondaryAmmo;
    } cases[] = {
        {{{2, 10}, {2, 20}, {1, 5}}, {false, false, true}, 2, 5, 30},
        {{{1, 10}, {1, 20}, {3, 7}}, {true, true, false}, 0, 30, 7},
        {{{-4, 1}, {0, 2}}, {true, false}, 0, 1, 2},
        {{}, {}, -1, 0, 0},
        // Beyond the first search value no gun is primary.
        {{{1000000001, 3}}, {false}, -1, 0, 3},
        {{{1000000000, 3}}, {true}, 0, 3, 0},
        // Sums past the int32 range stay at its ends.
        {{{1, INT_MAX}, {1, 1}, {2, INT_MIN}, {2, -1}}, {true, true, false, false}, 0, INT_MAX, INT_MIN},
    };
    for (const auto& c : cases) {
        std::vector<SBaseGunRPGStats> guns = ReadGuns(c.guns);
        SMechUnitRPGStats unit;
        // Values that no case expects, so the totals must be reset even when there are no guns.
        unit.PrimaryAmmo = 99;
        unit.SecondaryAmmo = 99;
        SummarizeGuns(unit, guns);
        std::vector<bool> primary;
        for (const SBaseGunRPGStats& gun : guns)
            primary.push_back(gun.IsPrimary);
        EXPECT_EQ(primary, c.primary) << c.guns.size();
        // The unit points into this vector, so the guns must not be moved or resized while the
        // pointer is in use.
        EXPECT_EQ(unit.PrimaryGun, c.primaryGun < 0 ? nullptr : &guns[c.primaryGun]) << c.guns.size();
        EXPECT_EQ(unit.PrimaryAmmo, c.primaryAmmo) << c.guns.size();
        EXPECT_EQ(unit.SecondaryAmmo, c.secondaryAmmo) << c.guns.size();
    }
}

SWeaponRPGStats Weapon(const std::vector<int32_t>& damageTypes) {
    SWeaponRPGStats weapon;
    weapon.Shells.resize(damageTypes.size());
    for (size_t i = 0; i < damageTypes.size(); ++i)
        weapon.Shells[i].DamageType = damageTypes[i];
    return weapon;
}

// Damage types 0, 1 and 2 stand for commands 55, 56 and 57, with command 15 for switching as such.
// Kinds are counted across all guns, so two guns of one kind each are enough, while two shells of
// the same kind are not.
TEST(GunSummaryTest, MoreThanOneKindOfShellLetsTheUnitSwitchShells) {
    // Each gun's weapon by its shells' damage types.
    using Shells = std::optional<std::vector<int32_t>>;
    const Shells noWeapon = std::nullopt;
    const struct {
        std::vector<Shells> weapons;
        std::vector<int> commands;  // the command bits it adds
    } cases[] = {
        {{Shells{{0, 1}}}, {15, 55, 56}},
        {{Shells{{1}}, Shells{{2}}}, {15, 56, 57}},
        {{Shells{{0, 2}}, noWeapon, Shells{{1}}}, {15, 55, 56, 57}},
        {{Shells{{0, 0}}, Shells{{0}}}, {}},
        {{Shells{{2}}}, {}},
        {{Shells{{0, 3, -1, 1000}}}, {}},  // other damage types do not count
        {{noWeapon, Shells{{1}}}, {}},
        {{Shells{std::vector<int32_t>{}}}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.commands) + " of " + std::to_string(c.weapons.size()));
        std::vector<SWeaponRPGStats> weapons;
        // Guns keep the address of their weapon. Without the reserve a later push_back could move
        // the weapons and leave earlier guns pointing at freed memory.
        weapons.reserve(c.weapons.size());
        std::vector<SBaseGunRPGStats> guns(c.weapons.size());
        for (size_t i = 0; i < c.weapons.size(); ++i)
            if (c.weapons[i].has_value()) {
                weapons.push_back(Weapon(*c.weapons[i]));
                guns[i].weaponRecord = &weapons.back();
            }
        const bool switches = !c.commands.empty();
        // A unit that had every bit, so that clearing shows.
        SMechUnitRPGStats unit;
        // Twenty bits are too few for action 46, so setting it must grow the list to 47.
        unit.Commands = CBitArray(20);
        unit.CommandsMask = {~0u, ~0u};
        MarkShellKinds(unit, guns);
        const CommandMask full = {~0u, ~0u};
        // Commands 55 to 57 lie in the second word as bits 23 to 25, hence the mask of three ones.
        const CommandMask cleared = {~(1u << 15), ~(7u << (55 - 32))};
        // A unit that can switch keeps the full mask even where it lacks a kind of shell: bits are
        // added then, not taken away.
        EXPECT_EQ(unit.CommandsMask, switches ? full : cleared);
        EXPECT_EQ(SetBits(unit.Commands), switches ? std::vector<int>{46} : std::vector<int>{});
        EXPECT_EQ(unit.Commands.GetSize(), switches ? 47 : 20);  // clearing never grows it

        // A second run from an empty mask shows exactly which bits are added, which the full mask
        // could not.
        unit.CommandsMask = {};
        MarkShellKinds(unit, guns);
        EXPECT_EQ(unit.CommandsMask, MaskOf(c.commands));
    }
}

TEST(GunSummaryTest, ASingleKindClearsTheSwitchFromTheActionList) {
    SMechUnitRPGStats unit;  // 128 actions, all set
    // One default gun without a weapon has no kind of shell, so action 46 is cleared and the other
    // 127 stay.
    std::vector<SBaseGunRPGStats> guns(1);
    MarkShellKinds(unit, guns);
    EXPECT_FALSE(unit.Commands.Get(46));
    EXPECT_EQ(unit.Commands.GetSize(), 128);
    EXPECT_EQ(SetBits(unit.Commands).size(), 127u);
}

}  // namespace
