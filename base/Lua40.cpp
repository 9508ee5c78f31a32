#include "base/Lua40.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "base/StringFormat.h"

namespace {

// What lua_open's allocator keeps beside each state; Lua hands it back as the
// allocator's user data.
struct SScriptMemory {
    size_t used = 0;
    // Only a call run under the budgets may be refused memory. The host's own
    // pushes between calls are not protected, and a failed allocation there
    // would end the program.
    bool enforced = false;
};

void* AllocateScriptMemory(void* userData, void* block, size_t oldSize, size_t newSize) {
    auto* memory = static_cast<SScriptMemory*>(userData);
    const size_t held = block != nullptr ? oldSize : 0;
    const size_t others = memory->used - held;
    if (newSize == 0) {
        free(block);
        memory->used = others;
        return nullptr;
    }
    if (memory->enforced && newSize > held &&
        (others > SCRIPT_MEMORY_BUDGET || newSize > SCRIPT_MEMORY_BUDGET - others))
        return nullptr;
    void* moved = realloc(block, newSize);
    if (moved == nullptr) {
        if (newSize > held)
            return nullptr;
        // Lua takes a failed shrink for a broken state; the larger block it
        // already has serves as well.
        moved = block;
    }
    memory->used = others + newSize;
    return moved;
}

SScriptMemory* MemoryOf(lua_State* state) {
    void* userData = nullptr;
    return lua_getallocf(state, &userData) == AllocateScriptMemory ? static_cast<SScriptMemory*>(userData)
                                                                   : nullptr;
}

// Lua ends the program after this returns; the message is all that is left
// to save.
int ReportUnprotectedError(lua_State* state) {
    const char* message = lua_tostring(state, -1);
    DebugTrace("unprotected script error: %s\n", message != nullptr ? message : "(not a string)");
    return 0;
}

void StopRunawayCall(lua_State* state, lua_Debug* /*event*/) {
    luaL_where(state, 0);
    lua_pushfstring(state, "script ran past its instruction budget of %d", SCRIPT_INSTRUCTION_BUDGET);
    lua_concat(state, 2);
    lua_error(state);
}

// Puts both budgets on a call from the host and takes them off when it is
// over. A call from inside a running script leaves them as they are, so that
// a script cannot renew its own budget through a C function.
class CScriptCallBudget {
public:
    explicit CScriptCallBudget(lua_State* state) : pState(state), pMemory(nullptr) {
        lua_Debug running;
        bFromHost = lua_getstack(state, 0, &running) == 0;
        if (!bFromHost)
            return;
        lua_sethook(state, StopRunawayCall, LUA_MASKCOUNT, SCRIPT_INSTRUCTION_BUDGET);
        pMemory = MemoryOf(state);
        if (pMemory != nullptr)
            pMemory->enforced = true;
    }
    ~CScriptCallBudget() {
        if (!bFromHost)
            return;
        lua_sethook(pState, nullptr, 0, 0);
        if (pMemory != nullptr)
            pMemory->enforced = false;
    }
    CScriptCallBudget(const CScriptCallBudget&) = delete;
    CScriptCallBudget& operator=(const CScriptCallBudget&) = delete;

private:
    lua_State* pState;
    SScriptMemory* pMemory;
    bool bFromHost;
};

// 5.1's loader takes any chunk that starts with the signature's first byte
// for bytecode, so that byte alone is enough to refuse it.
bool IsPrecompiled(const char* buffer, size_t size) { return size > 0 && buffer[0] == LUA_SIGNATURE[0]; }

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
    CScriptCallBudget budget(state);
    if (lua_pcall(state, 1, 0, 0) != 0)
        lua_pop(state, 1);
}

void ReportFailure(lua_State* state, int status) {
    // 5.1 never collects before it refuses an allocation, so what a call that
    // ran out of memory built is still held as garbage: collected now, it is
    // there again for the handler and the next call.
    if (status == LUA_ERRMEM)
        lua_gc(state, LUA_GCCOLLECT, 0);
    CallErrorMessage(state);
}

}  // namespace

lua_State* lua_open(int /*stackSize*/) {
    auto* memory = new (std::nothrow) SScriptMemory;
    if (memory == nullptr)
        return nullptr;
    lua_State* state = lua_newstate(AllocateScriptMemory, memory);
    if (state == nullptr) {
        delete memory;
        return nullptr;
    }
    lua_atpanic(state, ReportUnprotectedError);
    return state;
}

void CloseScriptState(lua_State* state) {
    SScriptMemory* memory = MemoryOf(state);
    lua_close(state);
    delete memory;
}

int LoadScriptText(lua_State* state, const char* buffer, size_t size, const char* name) {
    int status = LUA_ERRSYNTAX;
    if (IsPrecompiled(buffer, size)) {
        lua_pushliteral(state, "precompiled chunk refused: scripts load as text only");
    } else {
        // The parser's memory counts against the budget as the chunk's own does.
        CScriptCallBudget budget(state);
        status = luaL_loadbuffer(state, buffer, size, name);
    }
    if (status != 0)
        ReportFailure(state, status);
    return status;
}

int lua_dobuffer(lua_State* state, const char* buffer, size_t size, const char* name) {
    const int height = lua_gettop(state);
    int status = LoadScriptText(state, buffer, size, name);
    if (status == 0)
        status = CallScriptFunction(state, 0, LUA_MULTRET);
    if (status == 0)
        lua_settop(state, height);
    return status;
}

int lua_dostring(lua_State* state, const char* text) { return lua_dobuffer(state, text, strlen(text), text); }

int CallScriptFunction(lua_State* state, int argCount, int resultCount) {
    int status = 0;
    {
        CScriptCallBudget budget(state);
        status = lua_pcall(state, argCount, resultCount, 0);
    }
    if (status != 0)
        ReportFailure(state, status);
    return status;
}
