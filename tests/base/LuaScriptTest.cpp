/*
 * Runs small scripts through CLuaScript and checks what a host relies on: which functions are
 * registered, that a run leaves the Lua stack as it was, and that a failing or endless script
 * returns a status and leaves the state usable. A CLuaScript made from 0 has a state of its own;
 * one made from an existing state borrows it. Scripts hand results back through globals, since the
 * values a chunk returns are dropped. Debugger output is caught by a scoped capture, which has to
 * exist before the script runs.
 */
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

// The returned 1 is the number of results left on the stack, not the value: the script receives 2.
int ReturnTwo(lua_State* state) {
    lua_pushnumber(state, 2);
    return 1;
}

// luaL_error does not come back; the return only satisfies the function's type.
int RaiseError(lua_State* state) { return luaL_error(state, "raised by a script function"); }

// Shared by the whole program, so a test sets it to zero before it counts.
int destroyedGuards = 0;

// Raises a script error while a C++ object lives on its frame.
int RaiseErrorPastAGuard(lua_State* state) {
    // The destructor runs only if the error unwinds the C++ stack; a plain longjmp would skip it
    // and leave the count at 0.
    struct SGuard {
        ~SGuard() { ++destroyedGuards; }
    } guard;
    return luaL_error(state, "raised past a guard");
}

// Calls the script's global "Again" unprotected, so that a script calling
// back and forth through it nests C calls without end.
int CallAgain(lua_State* state) {
    lua_getglobal(state, "Again");
    lua_call(state, 0, 0);
    return 0;
}

// Runs `body` as a chunk or, defined as the body of a global function, as a
// call of that function; gives the status of that run or call.
int RunAsChunkOrCall(lua_State* state, const std::string& body, bool asCall) {
    if (!asCall)
        return lua_dostring(state, body.c_str());
    {
        // The capture ends with this block, before the call, so that it covers the definition
        // alone and the caller's capture still receives what the call writes.
        CDebugOutputCapture quiet([](const char*) {});
        EXPECT_EQ(lua_dostring(state, ("function Body() " + body + "\nend").c_str()), 0) << body;
    }
    // The function goes on the stack first, as Lua's calling order demands; there are no arguments
    // to push after it.
    lua_getglobal(state, "Body");
    return CallScriptFunction(state, 0, LUA_MULTRET);
}

// The names of every global of the state, sorted.
std::vector<std::string> GlobalNames(lua_State* state) {
    std::vector<std::string> names;
    // A nil key starts the walk. Each lua_next replaces the key with the next key and its value,
    // and pushes nothing at the end.
    lua_pushnil(state);
    while (lua_next(state, LUA_GLOBALSINDEX) != 0) {
        // Works because the names are strings: lua_tostring would turn a numeric key into a string
        // in place and confuse the next lua_next.
        names.emplace_back(lua_tostring(state, -2));
        // Removes the value only; the key has to stay for the next step.
        lua_pop(state, 1);
    }
    std::sort(names.begin(), names.end());
    return names;
}

lua_CFunction GlobalFunction(lua_State* state, const char* name) {
    lua_getglobal(state, name);
    // Null when the global is missing or is not a C function, so a comparison with the expected
    // pointer covers those cases too.
    lua_CFunction function = lua_tocfunction(state, -1);
    lua_pop(state, 1);
    return function;
}

// The bytecode of a chunk that sets `Compiled`, dumped by Lua itself.
std::string PrecompiledChunk() {
    // A plain Lua state, separate from CLuaScript, because only the bytes are wanted here.
    lua_State* state = luaL_newstate();
    EXPECT_EQ(luaL_loadstring(state, "Compiled = 1"), 0);
    std::string bytes;
    // Lua hands over the bytecode in pieces, so they are appended by size; the bytes may include
    // zeros. Returning 0 tells Lua to go on.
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
    // The first entry with either half null ends the table, even if complete entries follow: "Two"
    // after a null name is not registered.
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
        // A new state already holds the error handler's global, so it is expected even when
        // nothing was registered.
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
    // Value now gives 2 and Other still gives 1, so the sum is 3; had the first entry won, it
    // would be 2.
    ASSERT_EQ(lua_dostring(script.GetState(), "Sum = Value() + Other()"), 0);
    lua_getglobal(script.GetState(), "Sum");
    EXPECT_EQ(lua_tonumber(script.GetState(), -1), 3);
}

// A state that runs chunk after chunk (a window's script on every message)
// must not grow by what they return.
TEST(LuaScriptTest, TextChunksRunAndLeaveTheStackAsItWas) {
    // Builds a chunk returning the fifty numbers 0 to 49, more than the 20 free stack slots Lua
    // promises a C function by default.
    std::string manyResults = "return 0";
    for (int i = 1; i < 50; ++i)
        manyResults += ", " + std::to_string(i);
    // The order matters: the first chunk sets Count to 40 and the last divides it by 16, giving
    // 2.5, which an integer type would cut to 2.
    const std::string chunks[] = {"Count = 40\nreturn Count + 2, 'done'", manyResults, "Count = Count / 16"};
    CLuaScript script(0);
    lua_State* state = script.GetState();
    // Two values of the host lie under each run, so a run that cleared the whole stack would be
    // noticed as well as one that left results behind.
    lua_pushliteral(state, "host's own");
    lua_pushnumber(state, 7);
    for (const std::string& chunk : chunks) {
        SCOPED_TRACE(chunk);
        ASSERT_EQ(lua_dobuffer(state, chunk.data(), chunk.size(), "buffer"), 0);
        ASSERT_EQ(lua_gettop(state), 2);
        EXPECT_STREQ(lua_tostring(state, 1), "host's own");
        EXPECT_EQ(lua_tonumber(state, 2), 7);
    }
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
    // The last text starts with the escape byte that marks Lua bytecode, though plain source
    // follows. Its literal is split because the C of Compiled would otherwise be read as another
    // hex digit of \x1b.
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
        // Bytecode may contain zero bytes, and building a string from the bare pointer would stop
        // at the first. Comparing pointers finds that case and takes the full string.
        const std::string chunk = c.chunk == precompiled.c_str() ? precompiled : c.chunk;
        EXPECT_EQ(lua_dobuffer(state, chunk.data(), chunk.size(), "chunk"), c.status);
        // One newline, at the very end, means the message came out as exactly one line.
        EXPECT_EQ(std::count(capture.Text().begin(), capture.Text().end(), '\n'), 1);
        EXPECT_EQ(capture.Text().back(), '\n');
        EXPECT_NE(capture.Text().find(c.message), std::string::npos) << capture.Text();
        EXPECT_EQ(lua_gettop(state), 0);
    }
    // Neither refused chunk ran: the global that both would have set is still nil.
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
    // One raise passes one guard, so exactly one destruction is expected: the frame was unwound,
    // and not twice.
    EXPECT_EQ(destroyedGuards, 1);
}

TEST(LuaScriptTest, TheErrorHandlerWritesAnyValueAsOneLine) {
    struct SCase {
        const char* chunk;
        const char* output;
    };
    // A number counts as text in Lua, so 12 is written as "12"; a table or a missing argument gets
    // the fixed sentence.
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
    // The global is replaced first by something that cannot be called, then by a function that
    // fails itself. Either way the status stays that of the script's own error, LUA_ERRRUN rather
    // than LUA_ERRERR, and nothing is written.
    const char* const chunks[] = {
        "_ERRORMESSAGE = 1\nMissing()",
        "_ERRORMESSAGE = function(message) Missing() end\nMissing()",
    };
    for (const char* chunk : chunks) {
        SCOPED_TRACE(chunk);
        // A new state for each chunk, as the previous one has lost its error handler.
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
        // Reading an undefined global gives nil without an error, so the comparison can be made
        // for any name in the list.
        const std::string chunk = std::string("Absent = ") + name + " == nil";
        ASSERT_EQ(lua_dostring(state, chunk.c_str()), 0);
        lua_getglobal(state, "Absent");
        EXPECT_TRUE(lua_toboolean(state, -1));
        lua_pop(state, 1);
    }
}

TEST(LuaScriptTest, ARunawayCallStopsAsAScriptErrorAndTheStateGoesOn) {
    struct SCase {
        const char* what;
        const char* body;
        int status;
        const char* message;
        // Whether what the call built is garbage once it has failed; a global
        // keeps it until a later call lets it go.
        bool leavesGarbage;
    };
    // Each body runs into a different limit. A tail call reuses its frame, so that recursion is
    // ended by the instruction budget, while 1 + f(n + 1) still needs its frame and overflows the
    // stack. Doubling a text takes few instructions, so memory runs out first.
    const SCase cases[] = {
        {"endless loop", "while true do end", LUA_ERRRUN, "instruction budget", true},
        {"endless tail calls", "local function f() return f() end return f()", LUA_ERRRUN,
         "instruction budget", true},
        {"endless recursion", "local function f(n) return 1 + f(n + 1) end return f(1)", LUA_ERRRUN,
         "stack overflow", true},
        {"endless recursion through C", "function Again() CallAgain() end Again()", LUA_ERRRUN,
         "C stack overflow", true},
        {"table grown without end", "local t = {} local i = 0 while true do i = i + 1 t[i] = {} end",
         LUA_ERRMEM, "not enough memory", true},
        {"global table grown without end", "Grown = {} local i = 0 while true do i = i + 1 Grown[i] = i end",
         LUA_ERRMEM, "not enough memory", false},
        {"text doubled without end", "local s = 'x' while true do s = s .. s end", LUA_ERRMEM,
         "not enough memory", true},
    };
    CLuaScript script(0);
    const luaL_Reg table[] = {{"CallAgain", CallAgain}, {nullptr, nullptr}};
    script.RegisterFunctions(table);
    lua_State* state = script.GetState();
    // Counts the good runs that have followed a failure in this one state.
    int followed = 0;
    for (const SCase& c : cases) {
        for (const bool asCall : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (asCall ? " as a call" : " as a chunk"));
            CDebugOutputCapture capture;
            EXPECT_EQ(RunAsChunkOrCall(state, c.body, asCall), c.status);
            EXPECT_EQ(std::count(capture.Text().begin(), capture.Text().end(), '\n'), 1) << capture.Text();
            EXPECT_NE(capture.Text().find(c.message), std::string::npos) << capture.Text();
            EXPECT_EQ(lua_gettop(state), 0);
            // Far less than the budget is left held: the next call has room.
            if (c.leavesGarbage) {
                // LUA_GCCOUNT gives kilobytes, hence the division by 1024; less than a quarter of
                // the budget may still be in use.
                EXPECT_LT(static_cast<size_t>(lua_gc(state, LUA_GCCOUNT, 0)),
                          SCRIPT_MEMORY_BUDGET / 1024 / 4);
            }

            // Grown is released first, to make room after the case that fills a global table. Each
            // run then adds 1000 to After, so after the third it must be 3000: a state that had
            // been replaced in between would start again from 1000.
            ASSERT_EQ(lua_dostring(state,
                                   "Grown = nil\n"
                                   "local t = {} for i = 1, 1000 do t[i] = 'entry' .. i end\n"
                                   "After = (After or 0) + #t"),
                      0)
                << capture.Text();
            ++followed;
            lua_getglobal(state, "After");
            EXPECT_EQ(lua_tonumber(state, -1), 1000 * followed);
            lua_pop(state, 1);
        }
    }
}

TEST(LuaScriptTest, ALongButLegitimateCallFinishesWithAWholeBudgetEachTime) {
    struct SCase {
        const char* what;
        std::string body;
        double result;
    };
    // Three quarters of a budget: two such calls in a row would run out of a
    // budget that lasted the state's life.
    const int nearlyAll = SCRIPT_INSTRUCTION_BUDGET / 4 * 3;
    // The results can be worked out by hand. 3,000,000 is 428,571 full rounds of seven, adding 21
    // each, plus 1 + 2 + 3: 8,999,997. The ranks 0 to 9 add up to 45 and repeat 500 times: 22,500.
    // An empty for loop costs about one instruction a round, so the last case uses three quarters
    // of a budget.
    const SCase cases[] = {
        {"three million rounds of a loop",
         "local sum = 0 for i = 1, 3000000 do sum = sum + i % 7 end Result = sum", 8999997},
        {"a table of five thousand named records",
         "local units = {}\n"
         "for i = 1, 5000 do units['unit' .. i] = {rank = i % 10, name = 'unit' .. i} end\n"
         "local ranks = 0 for i = 1, 5000 do ranks = ranks + units['unit' .. i].rank end\n"
         "Result = ranks",
         22500},
        {"most of one budget", "for i = 1, " + std::to_string(nearlyAll) + " do end Result = 1", 1},
    };
    CLuaScript script(0);
    lua_State* state = script.GetState();
    // Each round runs every case as a chunk and as a call; between the rounds
    // a call runs out of its budget, which is not the next call's.
    for (const char* round : {"first round", "after a runaway call"}) {
        for (const SCase& c : cases) {
            for (const bool asCall : {false, true}) {
                SCOPED_TRACE(std::string(round) + ": " + c.what + (asCall ? " as a call" : " as a chunk"));
                CDebugOutputCapture capture;
                // Clears the result of the run before, which would otherwise hide a run that set
                // nothing.
                lua_pushnil(state);
                lua_setglobal(state, "Result");
                ASSERT_EQ(RunAsChunkOrCall(state, c.body, asCall), 0) << capture.Text();
                ASSERT_EQ(lua_gettop(state), 0);
                lua_getglobal(state, "Result");
                // Index 1 is the value just pushed, because the stack was empty before it.
                EXPECT_EQ(lua_tonumber(state, 1), c.result);
                lua_settop(state, 0);
                EXPECT_EQ(capture.Text(), "");
            }
        }
        // The line this failure writes is expected and thrown away. The failure uses up a whole
        // budget, so the second round shows that the next call starts with a full one.
        CDebugOutputCapture quiet([](const char*) {});
        ASSERT_EQ(lua_dostring(state, "while true do end"), LUA_ERRRUN);
    }
}

TEST(LuaScriptTest, ABorrowedStateStaysOpen) {
    CLuaScript owner(0);
    lua_State* state = owner.GetState();
    {
        // Destroyed at the end of this block without closing the state, since it was handed in
        // from outside; the owner closes it later.
        CLuaScript borrowed(state);
        EXPECT_EQ(borrowed.GetState(), state);
        EXPECT_EQ(lua_dostring(borrowed.GetState(), "Kept = 1"), 0);
    }
    // Kept was set to 1 through the borrower, so 2 shows that both work on the same globals and
    // that the state outlived it.
    ASSERT_EQ(lua_dostring(state, "Kept = Kept + 1"), 0);
    lua_getglobal(state, "Kept");
    EXPECT_EQ(lua_tonumber(state, -1), 2);
}

TEST(LuaScriptTest, InitAgainClosesTheOwnStateAndStartsAFreshOne) {
    CLuaScript script(0);
    ASSERT_EQ(lua_dostring(script.GetState(), "Old = 1"), 0);
    script.Init();
    // The state is fetched anew, because a pointer taken before Init refers to the closed one. Old
    // is gone and the error handler is installed again.
    EXPECT_EQ(GlobalNames(script.GetState()), std::vector<std::string>{ERROR_MESSAGE_GLOBAL});
}

}  // namespace
