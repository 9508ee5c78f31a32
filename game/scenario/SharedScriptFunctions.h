#pragma once
// The script functions that the scenario scripts share with the interface
// module's window scripts and console: the global variables, the user
// profile's variables and a debugger line. They reach the global variables
// and the profile through the singleton registry alone, so a module carries
// them without the scenario tracker. Each registering table names them; the
// window scripts know "OutputStringValue" as "OutputValue".
//
// Arguments are read as base/ScriptArguments.h reads them: a missing key is
// the empty name, a missing number is 0.

#include <string>

#include "base/Lua40.h"

// The global variable's text, or null when there is no such variable or no
// global variables. It stays valid until the variable changes.
const char* GetScriptGlobalVar(const std::string& key);

// Sets the global variable, unless it names one of the player's files
// (IsPlayerFileVar): scripts come with downloaded campaigns and saved games,
// and such a call only leaves a debugger line.
void SetScriptGlobalVar(const std::string& key, const char* value);

// (name, value): a debugger line "****Debug LUA script: name value", the
// value truncated. Both are counted from the last argument.
int OutputStringValue(lua_State* state);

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

// (name, value) and (name, default), counted from the last argument: the user
// profile's variable. Without a profile nothing is set and the default is the
// answer.
int SetUserProfileVar(lua_State* state);
int GetUserProfileVar(lua_State* state);
