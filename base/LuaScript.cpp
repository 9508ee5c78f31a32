/*
 * One Lua state is opened or borrowed, and bOpened tells which: Init alone sets it, and a state is
 * closed only while it is set.
 */
#include "base/LuaScript.h"

#include "base/StringFormat.h"

CLuaScript::CLuaScript(int /*unused*/) : pState(nullptr), bOpened(false) { Init(); }

CLuaScript::CLuaScript(lua_State* state) : pState(state), bOpened(false) {}

CLuaScript::~CLuaScript() {
    if (bOpened)
        CloseScriptState(pState);
}

void CLuaScript::Init() {
    if (bOpened)
        CloseScriptState(pState);
    // Cleared before the new state is opened, so that after a failed lua_open the destructor has
    // nothing to close.
    bOpened = false;
    pState = lua_open(0);
    if (pState == nullptr)
        return;
    bOpened = true;
    lua_pushcclosure(pState, LuaErrorMessage, 0);
    lua_setglobal(pState, ERROR_MESSAGE_GLOBAL);
}

void CLuaScript::RegisterFunctions(const luaL_Reg* functions) {
    if (pState == nullptr)
        return;
    for (const luaL_Reg* entry = functions; entry->name != nullptr && entry->func != nullptr; ++entry) {
        lua_pushcclosure(pState, entry->func, 0);
        lua_setglobal(pState, entry->name);
    }
}

int LuaErrorMessage(lua_State* state) {
    int top = lua_gettop(state);
    const char* text = top > 0 ? lua_tostring(state, top) : nullptr;
    // The message is passed as an argument, so a percent sign in it is not read as a format.
    DebugTrace("%s", text != nullptr ? text : "(error object is not a string)");
    DebugTrace("\n");
    return 0;
}
