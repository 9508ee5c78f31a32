#pragma once
// What window scripts hand back to the interface module while they run,
// shared by every container of the module: the messages a script queues
// while it handles one, and the values it keeps when a game is saved.

#include <cstdint>
#include <vector>

#include "ui/IUIElement.h"

// One kept value; a saved game holds them as 8 bytes, key then value,
// little-endian.
struct SSavedLuaValue {
    int32_t key;
    int32_t value;
};
static_assert(sizeof(SSavedLuaValue) == 8);

// Filled by "AddMessage" and emptied by the container that called the script.
std::vector<SUIMessage>& QueuedScriptMessages();
// Filled by "SaveLuaValue" during a save, and for "LuaLoad" during a load.
std::vector<SSavedLuaValue>& SavedLuaValues();
