#pragma once
// The script functions on Kavio's global variables that the scenario scripts
// and the console's command script both offer. They reach the variables
// through the singleton registry alone, so every module can carry them.
//
// Arguments are read as base/ScriptArguments.h reads them: a missing name is
// the empty name, a missing number is 0.

#include <span>
#include <string>

#include "base/Lua40.h"

// The global variable's text, or null when there is no such variable or no
// global variables. It stays valid until the variable changes.
const char* GetScriptGlobalVar(const std::string& key);

// Sets the global variable, unless it names one of the player's files
// (IsPlayerFileVar): scripts come with downloaded campaigns and saved games,
// and such a call only leaves a debugger line.
void SetScriptGlobalVar(const std::string& key, const char* value);

// (key, value): the variable set to the truncated value, written with "%d";
// "SetFGlobalVar" drops the fraction too, and writes it with "%g".
int SetIGlobalVar(lua_State* state);
int SetFGlobalVar(lua_State* state);
// (key, text).
int SetSGlobalVar(lua_State* state);

// (key, default): the variable read with ParseInt, ParseFloat or as text, or
// the default (truncated for the numbers) when there is no such variable.
int GetIGlobalVar(lua_State* state);
int GetFGlobalVar(lua_State* state);
int GetSGlobalVar(lua_State* state);

// The six in the order above, without an ending row: the tables that offer
// them go on with functions of their own.
std::span<const luaL_Reg> GlobalVarScriptFunctions();
