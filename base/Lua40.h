#pragma once
// The few Lua 4.0 calls the game's scripts are run with, on top of Lua 5.1,
// which is what the machine carries. Nothing else of 4.0 is offered: callers
// use the 5.1 interface for the rest.
//
// Chunks load as text only. A precompiled chunk is refused before the loader
// sees it, because Lua does not check bytecode and a script may come from
// another player. No standard library is opened on a state, so a script sees
// only the functions registered on it.
//
// Scripts travel with downloaded campaigns and saves, so every call from the
// host into a state (lua_dobuffer, lua_dostring, CallScriptFunction, and the
// error handler they call) runs under two budgets: at most
// SCRIPT_INSTRUCTION_BUDGET virtual-machine instructions for that one call,
// and at most SCRIPT_MEMORY_BUDGET bytes held by the state while it runs. A
// call past either fails as any script error does: the handler hears of it
// ("instruction budget" or Lua's "not enough memory"), the caller gets the
// error code, and the state takes the next call with a fresh instruction
// budget and whatever memory the failed call no longer holds. Runaway
// recursion ends in Lua's own "stack overflow" error the same way. A call
// made from inside a running script (a C function that runs a chunk on its
// own state) shares the budget of the call it is part of. Calls made straight
// with the 5.1 interface (lua_call, lua_pcall) run without these budgets.
//
// As in 5.1, the host and each C function may push LUA_MINSTACK (20) values;
// one that pushes more makes room first with lua_checkstack, or pushes its
// numbers with PushScriptNumbers (base/ScriptArguments.h).

#include <cstddef>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

// 5.1 keeps lua_open as a macro without arguments; the 4.0 call takes one.
#undef lua_open

// The global that a failed chunk calls with its error message, as 4.0 does.
inline constexpr char ERROR_MESSAGE_GLOBAL[] = "_ERRORMESSAGE";

// The instructions one call from the host may run. A call of a real script
// (a chapter's entry point, the skill formula, a window's message handler)
// runs hundreds to some tens of thousands; even one that builds a table of
// a hundred thousand entries stays near a million. Twenty million leaves that
// twenty times over, while a runaway call ends within a fraction of a second
// (some 0.05 to 0.3 s here, by the kind of instruction it loops over).
inline constexpr int SCRIPT_INSTRUCTION_BUDGET = 20'000'000;

// The bytes one state may hold while a script runs. A fresh state takes some
// twenty kilobytes and a chapter script's own tables a few more; 64 MB is
// thousands of times that (a million-entry table fits), yet keeps a script
// that fills memory without end far from what the game itself needs.
inline constexpr size_t SCRIPT_MEMORY_BUDGET = size_t{64} << 20;

// A new state with no library opened, counting its memory against
// SCRIPT_MEMORY_BUDGET, or null when memory runs out. The stack size of 4.0
// is ignored: a 5.1 stack grows as it needs to. Close it with
// CloseScriptState.
lua_State* lua_open(int stackSize);

// Closes a state and frees the budget's bookkeeping that lua_open made for
// it; a state made otherwise is only closed.
void CloseScriptState(lua_State* state);

// Loads the buffer as a text chunk named `name` and pushes it as a function,
// without running it. Returns 0, or the 5.1 error code (LUA_ERRSYNTAX for a
// precompiled chunk) after handing the message to "_ERRORMESSAGE" as
// lua_dobuffer does, with nothing pushed. For a caller that keeps what the
// chunk returns: it runs the function with CallScriptFunction.
int LoadScriptText(lua_State* state, const char* buffer, size_t size, const char* name);

// Loads the buffer as a text chunk named `name` and runs it. Returns 0, or
// the 5.1 error code (LUA_ERRSYNTAX for a precompiled chunk) after calling
// the global "_ERRORMESSAGE" once with the message, when it is a function.
// The stack is as it was either way: what the chunk returns is dropped, so
// that a state run chunk after chunk never grows. A caller that wants a
// function's results calls it with CallScriptFunction.
int lua_dobuffer(lua_State* state, const char* buffer, size_t size, const char* name);

// lua_dobuffer over a zero-terminated text, which also names the chunk.
int lua_dostring(lua_State* state, const char* text);

// Calls the function that lies below its `argCount` arguments on top of the
// stack, as lua_pcall does, under the budgets. Returns 0 and leaves
// `resultCount` results (all of them for LUA_MULTRET) in their place, or
// returns the 5.1 error code after handing the message to "_ERRORMESSAGE" as
// lua_dobuffer does; the function and its arguments are gone either way.
int CallScriptFunction(lua_State* state, int argCount, int resultCount);
