#pragma once
// The functions the console's command script knows: the global variables,
// and "Exec", which queues a text file's lines as console commands.

#include "base/Lua40.h"

// The table, in registration order, ended by a null entry.
const luaL_Reg* ConsoleScriptFunctions();

// (file name): queues each line of the file on the console's command channel,
// where the console runs them after the command that called this. The file
// lies in the folder above the main storage's (its name cut at its last
// separator, then after the separator before that); a name that is absolute,
// has a drive or a ".." component is not looked for. No results; when the
// file does not open, one: "Error opening file: " and the path.
int Exec(lua_State* state);
