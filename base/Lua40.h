#pragma once
// The few Lua 4.0 calls the game's scripts are run with, on top of Lua 5.1,
// which is what the machine carries. Nothing else of 4.0 is offered: callers
// use the 5.1 interface for the rest.
//
// Chunks load as text only. A precompiled chunk is refused before the loader
// sees it, because Lua does not check bytecode and a script may come from
// another player. No standard library is opened on a state, so a script sees
// only the functions registered on it.

#include <cstddef>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

// 5.1 keeps lua_open as a macro without arguments; the 4.0 call takes one.
#undef lua_open

// The global that a failed chunk calls with its error message, as 4.0 does.
inline constexpr char ERROR_MESSAGE_GLOBAL[] = "_ERRORMESSAGE";

// A new state with no library opened, or null when memory runs out. The stack
// size of 4.0 is ignored: a 5.1 stack grows as it needs to.
lua_State* lua_open(int stackSize);

// Loads the buffer as a text chunk named `name` and runs it. Returns 0 and
// leaves the chunk's results on the stack, or returns the 5.1 error code
// (LUA_ERRSYNTAX for a precompiled chunk) after calling the global
// "_ERRORMESSAGE" once with the message, when it is a function; the stack is
// then as it was.
int lua_dobuffer(lua_State* state, const char* buffer, size_t size, const char* name);

// lua_dobuffer over a zero-terminated text, which also names the chunk.
int lua_dostring(lua_State* state, const char* text);
