#pragma once
// The scenario scripts: the chapter script that the tracker keeps while a
// chapter lasts, and the skill script "scenarios\scripts\player_skills_recalc.lua"
// run in a state of its own at the end of every finished mission. Both get
// the same table of C functions and nothing else. Through them a script
// reads and writes global variables and the user profile's variables, reads
// the user player's statistics and medals, and asks for changes of the
// user's army. Those changes wait in the program's one set of pending
// actions until CScenarioTracker2::ApplyScriptActions carries them out on
// the user player.

#include <string>
#include <vector>

#include "base/Lua40.h"

class IPlayerScenarioInfo;

struct SScriptUpgrade {
    std::string name;
    // Of the upgrade's object record; not used when applied.
    int slotClass = 0;
};

struct SScriptTypeChange {
    std::string from;
    std::string to;
};

struct SScriptMedal {
    // Lower case.
    std::string name;
    int slot = 0;
};

// What scripts and the end of a mission asked for, in the order of the
// calls.
struct SScenarioScriptActions {
    std::vector<std::string> newSlots;
    std::vector<SScriptUpgrade> upgrades;
    std::vector<SScriptTypeChange> currentChanges;
    std::vector<SScriptMedal> medals;
    std::vector<std::string> depotUpgradesToAdd;
    std::vector<std::string> depotUpgradesToRemove;
};

// Shared by every script state; not part of saved games.
SScenarioScriptActions& GetPendingScriptActions();

// The table of functions every scenario script state gets, registered in
// its order (a later row of a name replaces an earlier one); it ends with a
// null row and lives as long as the program.
const luaL_Reg* ScenarioScriptFunctions();

// Runs the skill script's "RecalcSkills" with the player's skills and the
// statistics of its mission and campaign; what it returns becomes the
// player's skills, from skill 0 on and never more than the six. True at once
// in tutorial mode; false when the script file does not open; true
// otherwise, script errors included (they are reported on the console).
bool RecalcPlayerSkills(IPlayerScenarioInfo* player);

// The whole of a script file of the main data storage, with ten zero bytes
// after it; false when it does not open.
bool ReadScriptFile(const std::string& fileName, std::vector<char>* text);
