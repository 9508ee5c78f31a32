#pragma once
// The functions a window script may call, registered into every container's
// own script state: queueing messages, keeping values for saved games, a few
// questions about the game, and the profile and global variables that the
// scenario scripts reach too.

#include "base/Lua40.h"

// The table, in registration order, ended by a null entry.
const luaL_Reg* WindowScriptFunctions();
