#include "base/Lua40.h"

#include <cstring>

namespace {

// 5.1's loader takes any chunk that starts with the signature's first byte
// for bytecode, so that byte alone is enough to refuse it.
bool IsPrecompiled(const char* buffer, size_t size) { return size > 0 && buffer[0] == LUA_SIGNATURE[0]; }

int LoadTextChunk(lua_State* state, const char* buffer, size_t size, const char* name) {
    if (IsPrecompiled(buffer, size)) {
        lua_pushliteral(state, "precompiled chunk refused: scripts load as text only");
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(state, buffer, size, name);
}

// Hands the message on top of the stack to the error global and pops it. The
// call is protected: a script's own handler that fails must not take the
// caller down, nor be called again for its own error.
void CallErrorMessage(lua_State* state) {
    lua_getglobal(state, ERROR_MESSAGE_GLOBAL);
    if (!lua_isfunction(state, -1)) {
        lua_pop(state, 2);
        return;
    }
    lua_insert(state, -2);
    if (lua_pcall(state, 1, 0, 0) != 0)
        lua_pop(state, 1);
}

}  // namespace

lua_State* lua_open(int /*stackSize*/) { return luaL_newstate(); }

int lua_dobuffer(lua_State* state, const char* buffer, size_t size, const char* name) {
    int status = LoadTextChunk(state, buffer, size, name);
    if (status == 0)
        status = lua_pcall(state, 0, LUA_MULTRET, 0);
    if (status != 0)
        CallErrorMessage(state);
    return status;
}

int lua_dostring(lua_State* state, const char* text) { return lua_dobuffer(state, text, strlen(text), text); }
