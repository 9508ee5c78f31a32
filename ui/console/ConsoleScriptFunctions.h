#pragma once
// The functions the console's command script knows: the global variables,
// and "Exec", which queues a text file's lines as console commands.

#include "base/Lua40.h"

// The table, in registration order, ended by a null entry.
const luaL_Reg* ConsoleScriptFunctions();
