#pragma once
// Reading the arguments of a script's call and pushing its results, for the C
// functions that scripts call. Scripts were written for Lua 4.0 and run on
// 5.1: the readers give what 4.0 gave, and never fail, so that a call with
// missing or odd arguments goes on with empty texts and zeros.
//
// An index counts from 1 up, or from -1 (the last argument) down, as 4.0
// scripts expect of functions that read their last arguments. A slot that
// lies outside the function's own arguments (index 0, one past the last, or
// counted down below the first, where the calling script's values are) reads
// as missing. Reading never changes the stack.

#include <string>

#include "base/Lua40.h"

// Numbers from scripts and data, truncated toward zero and held to the int
// range; not a number reads as 0.
int TruncateToInt(double value);

// The argument as text: a string as it is (zero bytes included), a number in
// Lua's own text form ("3.5", "1e+15"). Empty when the argument is missing or
// is no text (nil, a boolean, a table, a function).
std::string ScriptTextAt(lua_State* state, int index);

// The argument as a number truncated by TruncateToInt: a number, or a string
// that Lua reads as one (" 7 ", "0x10"). 0 when missing or anything else, a
// boolean included, as Lua's own conversion gives.
int ScriptIntAt(lua_State* state, int index);

// Pushes the number as the function's one result; returns 1, the count of
// results, for `return PushScriptNumber(state, value);`.
int PushScriptNumber(lua_State* state, double value);

// Pushes `count` numbers in order, after making room for them: a caller that
// is no C function called by a script has no room guaranteed beyond 20
// values. False, with nothing pushed, when the stack cannot hold them.
bool PushScriptNumbers(lua_State* state, const double* values, int count);
