#pragma once
// What the campaign, chapter and mission steps of the scenario tracker share:
// the global variables that hold a campaign's progress, read and written as
// decimal texts, and the call of a chapter script's entry point.

#include <string>

#include "base/Lua40.h"

// The variable's text; null when it is absent or there are no variables.
const char* GetProgressVar(const std::string& key);
// The variable read as an integer; `absent` when it does not exist.
int GetProgressInt(const std::string& key, int absent);
void SetProgressVar(const std::string& key, const std::string& value);
void SetProgressInt(const std::string& key, int value);
void RemoveProgressVar(const std::string& key);

// Calls the script's global function `function` with `argument` as its one
// string argument and empties the stack. The argument is handed over as a
// value, never pasted into script text, so a name holding quotes stays a
// name. The call runs under the script budgets, and a failure goes to the
// script's error handler, as a failed chunk's does.
void CallScriptWithText(lua_State* state, const char* function, const std::string& argument);
