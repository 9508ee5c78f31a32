#pragma once
// What a unit's guns tell its record once their weapons are known, shared by
// mechanised units and infantry: which guns are primary and how much ammunition
// each kind carries, and whether the unit can choose among kinds of shells.

#include <span>
#include <vector>

#include "game/database/stats/UnitBaseRPGStats.h"
#include "game/database/stats/WeaponRPGStats.h"

// The guns of the smallest priority are primary; the first of them becomes
// the unit's PrimaryGun (the unit keeps its address: the guns must not move
// afterwards). Their ammunition adds up to PrimaryAmmo, the other guns' to
// SecondaryAmmo.
void SummarizeGuns(SUnitBaseRPGStats& unit, std::span<SBaseGunRPGStats* const> guns);

// When the shells of the guns' weapons are of more than one of the damage
// types 0, 1 and 2, the unit gets the action to switch shells and a command per
// type present; otherwise it loses them. A gun without a weapon fires no
// shells; other damage types do not count.
void MarkShellKinds(SUnitBaseRPGStats& unit, std::span<const SBaseGunRPGStats* const> guns);

template <class Gun>
void SummarizeGuns(SUnitBaseRPGStats& unit, std::vector<Gun>& guns) {
    std::vector<SBaseGunRPGStats*> bases;
    for (Gun& gun : guns)
        bases.push_back(&gun);
    SummarizeGuns(unit, std::span<SBaseGunRPGStats* const>(bases));
}

template <class Gun>
void MarkShellKinds(SUnitBaseRPGStats& unit, const std::vector<Gun>& guns) {
    std::vector<const SBaseGunRPGStats*> bases;
    for (const Gun& gun : guns)
        bases.push_back(&gun);
    MarkShellKinds(unit, std::span<const SBaseGunRPGStats* const>(bases));
}
