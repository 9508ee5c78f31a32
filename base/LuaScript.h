#pragma once
// The owner of one Lua state that the game's scripts share. It opens a state
// whose failed chunks report their error to the debugger output, and whose
// calls run under the instruction and memory budgets of base/Lua40.h, registers
// tables of C functions as script globals, and closes the state when it
// opened it. A wrapper made over a state that someone else owns (a script C
// function or the error handler wrapping the state it is called with) never
// closes it.

#include "base/Lua40.h"

class CLuaScript {
public:
    // Opens a state of its own (Init); the argument is not used.
    explicit CLuaScript(int unused);
    // Borrows `state`, which stays open when this wrapper is destroyed.
    explicit CLuaScript(lua_State* state);
    ~CLuaScript();
    CLuaScript(const CLuaScript&) = delete;
    CLuaScript& operator=(const CLuaScript&) = delete;

    // Opens a new state, closing the one this wrapper opened before, and
    // registers LuaErrorMessage as "_ERRORMESSAGE". When memory runs out the
    // wrapper holds no state.
    void Init();

    // Registers each entry's function as a global under the entry's name, in
    // order, up to the first entry whose name or function is null. A later
    // entry with an earlier entry's name replaces it.
    void RegisterFunctions(const luaL_Reg* functions);

    // The state; null when Init ran out of memory.
    lua_State* GetState() const { return pState; }

private:
    lua_State* pState;
    bool bOpened;
};

// The error handler: sends the value on top of the stack as text to the
// debugger output, then a line break, and returns no results. A value that is
// not text (or none) still gives its line, so that no failure goes unseen.
int LuaErrorMessage(lua_State* state);
