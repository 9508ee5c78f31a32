#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/LuaScript.h"
#include "tests/support/DebugOutputCapture.h"

namespace {

int ReturnOne(lua_State* state) {
    lua_pushnumber(state, 1);
    return 1;
}

int ReturnTwo(lua_State* state) {
    lua_pushnumber(state, 2);
    return 1;
}

int RaiseError(lua_State* state) { return luaL_error(state, "raised by a script function"); }

int destroyedGuards = 0;

// Raises a script error while a C++ object lives on its frame.
int RaiseErrorPastAGuard(lua_State* state) {
    struct SGuard {
        ~SGuard() { ++destroyedGuards; }
    } guard;
    return luaL_error(state, "raised past a guard");
}

// The names of every global of the state, sorted.
std::vector<std::string> GlobalNames(lua_State* state) {
    std::vector<std::string> names;
    lua_pushnil(state);
    while (lua_next(state, LUA_GLOBALSINDEX) != 0) {
        names.emplace_back(lua_tostring(state, -2));
        lua_pop(state, 1);
    }
    std::sort(names.begin(), names.end());
    return names;
}

lua_CFunction GlobalFunction(lua_State* state, const char* name) {
    lua_getglobal(state, name);
    lua_CFunction function = lua_tocfunction(state, -1);
    lua_pop(state, 1);
    return function;
}

// The bytecode of a chunk that sets `Compiled`, dumped by Lua itself.
std::string PrecompiledChunk() {
    lua_State* state = luaL_newstate();
    EXPECT_EQ(luaL_loadstring(state, "Compiled = 1"), 0);
    std::string bytes;
    lua_dump(
        state,
        [](lua_State*, const void* data, size_t size, void* out) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
            return 0;
        },
        &bytes);
    lua_close(state);
    return bytes;
}

TEST(LuaScriptTest, RegistersUpToTheFirstEntryWithoutANameOrAFunction) {
    struct SCase {
        const char* what;
        std::vector<luaL_Reg> table;
        std::vector<std::string> registered;
    };
    const SCase cases[] = {
        {"null first function", {{"One", nullptr}, {"Two", ReturnTwo}, {nullptr, nullptr}}, {}},
        {"null name",
         {{"One", ReturnOne}, {nullptr, ReturnTwo}, {"Two", ReturnTwo}, {nullptr, nullptr}},
         {"One"}},
        {"null function later",
         {{"One", ReturnOne}, {"Two", nullptr}, {"Three", ReturnTwo}, {nullptr, nullptr}},
         {"One"}},
        {"full table", {{"One", ReturnOne}, {"Two", ReturnTwo}, {nullptr, nullptr}}, {"One", "Two"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CLuaScript script(0);
        script.RegisterFunctions(c.table.data());
        std::vector<std::string> expected = c.registered;
        expected.push_back(ERROR_MESSAGE_GLOBAL);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(GlobalNames(script.GetState()), expected);
    }
}

TEST(LuaScriptTest, ALaterEntryOfTheSameNameReplacesTheEarlierOne) {
    CLuaScript script(0);
    const luaL_Reg table[] = {
        {"Value", ReturnOne}, {"Other", ReturnOne}, {"Value", ReturnTwo}, {nullptr, nullptr}};
    script.RegisterFunctions(table);
    EXPECT_EQ(GlobalFunction(script.GetState(), "Value"), ReturnTwo);
    ASSERT_EQ(lua_dostring(script.GetState(), "Sum = Value() + Other()"), 0);
    lua_getglobal(script.GetState(), "Sum");
    EXPECT_EQ(lua_tonumber(script.GetState(), -1), 3);
}

TEST(LuaScriptTest, TextChunksRunAndLeaveTheirResults) {
    CLuaScript script(0);
    lua_State* state = script.GetState();
    const std::string buffer = "Count = 40\nreturn Count + 2, 'done'";
    ASSERT_EQ(lua_dobuffer(state, buffer.data(), buffer.size(), "buffer"), 0);
    ASSERT_EQ(lua_gettop(state), 2);
    EXPECT_EQ(lua_tonumber(state, 1), 42);
    EXPECT_STREQ(lua_tostring(state, 2), "done");
    lua_settop(state, 0);
    ASSERT_EQ(lua_dostring(state, "Count = Count / 16"), 0);
    EXPECT_EQ(lua_gettop(state), 0);
    lua_getglobal(state, "Count");
    EXPECT_EQ(lua_tonumber(state, -1), 2.5);  // numbers are doubles
}

TEST(LuaScriptTest, AFailedChunkGivesOneDebuggerLineAndTheStateGoesOn) {
    struct SCase {
        const char* chunk;
        int status;
        const char* message;
    };
    const std::string precompiled = PrecompiledChunk();
    const SCase cases[] = {
        {"Missing()", LUA_ERRRUN, "attempt to call global 'Missing' (a nil value)"},
        {"x = = 1", LUA_ERRSYNTAX, "unexpected symbol near '='"},
        {"Raise()", LUA_ERRRUN, "raised by a script function"},
        {precompiled.c_str(), LUA_ERRSYNTAX, "precompiled chunk refused"},
        {"\x1b"
         "Compiled = 1",
         LUA_ERRSYNTAX, "precompiled chunk refused"},
    };
    CLuaScript script(0);
    const luaL_Reg table[] = {{"Raise", RaiseError}, {nullptr, nullptr}};
    script.RegisterFunctions(table);
    lua_State* state = script.GetState();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.chunk);
        CDebugOutputCapture capture;
        const std::string chunk = c.chunk == precompiled.c_str() ? precompiled : c.chunk;
        EXPECT_EQ(lua_dobuffer(state, chunk.data(), chunk.size(), "chunk"), c.status);
        EXPECT_EQ(std::count(capture.Text().begin(), capture.Text().end(), '\n'), 1);
        EXPECT_EQ(capture.Text().back(), '\n');
        EXPECT_NE(capture.Text().find(c.message), std::string::npos) << capture.Text();
        EXPECT_EQ(lua_gettop(state), 0);
    }
    lua_getglobal(state, "Compiled");
    EXPECT_TRUE(lua_isnil(state, -1));
    lua_pop(state, 1);
    EXPECT_EQ(lua_dostring(state, "After = 1"), 0);
}

TEST(LuaScriptTest, AScriptErrorUnwindsTheCppFramesItCrosses) {
    CLuaScript script(0);
    const luaL_Reg table[] = {{"Raise", RaiseErrorPastAGuard}, {nullptr, nullptr}};
    script.RegisterFunctions(table);
    CDebugOutputCapture capture;
    destroyedGuards = 0;
    EXPECT_EQ(lua_dostring(script.GetState(), "Raise()"), LUA_ERRRUN);
    EXPECT_EQ(destroyedGuards, 1);
}

TEST(LuaScriptTest, TheErrorHandlerWritesAnyValueAsOneLine) {
    struct SCase {
        const char* chunk;
        const char* output;
    };
    const SCase cases[] = {
        {"_ERRORMESSAGE('text')", "text\n"},
        {"_ERRORMESSAGE(12)", "12\n"},
        {"_ERRORMESSAGE({})", "(error object is not a string)\n"},
        {"_ERRORMESSAGE()", "(error object is not a string)\n"},
    };
    CLuaScript script(0);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.chunk);
        CDebugOutputCapture capture;
        EXPECT_EQ(lua_dostring(script.GetState(), c.chunk), 0);
        EXPECT_EQ(capture.Text(), c.output);
    }
}

TEST(LuaScriptTest, AReplacedErrorGlobalIsCalledSafely) {
    const char* const chunks[] = {
        "_ERRORMESSAGE = 1\nMissing()",
        "_ERRORMESSAGE = function(message) Missing() end\nMissing()",
    };
    for (const char* chunk : chunks) {
        SCOPED_TRACE(chunk);
        CLuaScript script(0);
        CDebugOutputCapture capture;
        EXPECT_EQ(lua_dostring(script.GetState(), chunk), LUA_ERRRUN);
        EXPECT_EQ(capture.Text(), "");
        EXPECT_EQ(lua_gettop(script.GetState()), 0);
    }
}

TEST(LuaScriptTest, ScriptsSeeNoStandardLibrary) {
    CLuaScript script(0);
    lua_State* state = script.GetState();
    EXPECT_EQ(GlobalNames(state), std::vector<std::string>{ERROR_MESSAGE_GLOBAL});
    const char* const names[] = {"io",   "os",      "require",      "loadstring", "dofile", "loadfile",
                                 "load", "print",   "pcall",        "string",     "debug",  "package",
                                 "_G",   "getfenv", "setmetatable", "module"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string chunk = std::string("return ") + name + " == nil";
        ASSERT_EQ(lua_dostring(state, chunk.c_str()), 0);
        EXPECT_TRUE(lua_toboolean(state, -1));
        lua_pop(state, 1);
    }
}

TEST(LuaScriptTest, ABorrowedStateStaysOpen) {
    CLuaScript owner(0);
    lua_State* state = owner.GetState();
    {
        CLuaScript borrowed(state);
        EXPECT_EQ(borrowed.GetState(), state);
        EXPECT_EQ(lua_dostring(borrowed.GetState(), "Kept = 1"), 0);
    }
    ASSERT_EQ(lua_dostring(state, "Kept = Kept + 1"), 0);
    lua_getglobal(state, "Kept");
    EXPECT_EQ(lua_tonumber(state, -1), 2);
}

TEST(LuaScriptTest, InitAgainClosesTheOwnStateAndStartsAFreshOne) {
    CLuaScript script(0);
    ASSERT_EQ(lua_dostring(script.GetState(), "Old = 1"), 0);
    script.Init();
    EXPECT_EQ(GlobalNames(script.GetState()), std::vector<std::string>{ERROR_MESSAGE_GLOBAL});
}

}  // namespace
