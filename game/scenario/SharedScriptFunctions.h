#pragma once
// The script functions that the scenario scripts share with the interface
// module's window scripts: the user profile's variables and a debugger line.
// They reach the profile through the singleton registry alone, so a module
// carries them without the scenario tracker. Each registering table names them; the
// window scripts know "OutputStringValue" as "OutputValue".
//
// Arguments are read as base/ScriptArguments.h reads them: a missing key is
// the empty name, a missing number is 0.

#include "base/Lua40.h"

// (name, value): a debugger line "****Debug LUA script: name value", the
// value truncated. Both are counted from the last argument.
int OutputStringValue(lua_State* state);

// (name, value) and (name, default), counted from the last argument: the user
// profile's variable. Without a profile nothing is set and the default is the
// answer.
int SetUserProfileVar(lua_State* state);
int GetUserProfileVar(lua_State* state);
