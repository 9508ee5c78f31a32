#include "game/database/units/GunSummary.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_set>

namespace {

// The damage types among which a unit may choose its shells.
constexpr int SHELL_KINDS = 3;
constexpr int SWITCH_SHELLS_ACTION = 46;
constexpr int SWITCH_SHELLS_COMMAND = 15;
// The command of damage type t is FIRST_SHELL_COMMAND + t.
constexpr int FIRST_SHELL_COMMAND = 55;

// The file may give any count; a sum past the int32 range stays at its end
// rather than wrapping into a negative count.
int32_t AddAmmo(int32_t sum, int32_t ammo) {
    const int64_t total = int64_t{sum} + ammo;
    return static_cast<int32_t>(
        std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

void SummarizeGuns(SUnitBaseRPGStats& unit, std::span<SBaseGunRPGStats* const> guns) {
    int32_t smallest = NO_PRIORITY;
    for (const SBaseGunRPGStats* gun : guns)
        smallest = std::min(smallest, gun->Priority);
    unit.PrimaryAmmo = 0;
    unit.SecondaryAmmo = 0;
    for (SBaseGunRPGStats* gun : guns) {
        gun->IsPrimary = gun->Priority == smallest;
        if (unit.PrimaryGun == nullptr && gun->IsPrimary)
            unit.PrimaryGun = gun;
        int32_t& ammo = gun->IsPrimary ? unit.PrimaryAmmo : unit.SecondaryAmmo;
        ammo = AddAmmo(ammo, gun->Ammo);
    }
}

void MarkShellKinds(SUnitBaseRPGStats& unit, std::span<const SBaseGunRPGStats* const> guns) {
    // Guns by the thousand may name one weapon of shells by the thousand:
    // each weapon's shells are looked at once.
    std::unordered_set<const SWeaponRPGStats*> weapons;
    bool present[SHELL_KINDS] = {};
    for (const SBaseGunRPGStats* gun : guns)
        if (gun->weaponRecord != nullptr && weapons.insert(gun->weaponRecord).second)
            for (const SWeaponRPGStats::SShell& shell : gun->weaponRecord->Shells)
                if (shell.DamageType >= 0 && shell.DamageType < SHELL_KINDS)
                    present[shell.DamageType] = true;
    const int kinds = static_cast<int>(std::count(present, present + SHELL_KINDS, true));
    if (kinds > 1) {
        unit.Commands.Set(SWITCH_SHELLS_ACTION);
        SetCommandBit(unit.CommandsMask, SWITCH_SHELLS_COMMAND);
        for (int kind = 0; kind < SHELL_KINDS; ++kind)
            if (present[kind])
                SetCommandBit(unit.CommandsMask, FIRST_SHELL_COMMAND + kind);
        return;
    }
    unit.Commands.Clear(SWITCH_SHELLS_ACTION);
    ClearCommandBit(unit.CommandsMask, SWITCH_SHELLS_COMMAND);
    for (int kind = 0; kind < SHELL_KINDS; ++kind)
        ClearCommandBit(unit.CommandsMask, FIRST_SHELL_COMMAND + kind);
}
