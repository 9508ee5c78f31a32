#include "base/ScriptArguments.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "base/LuaScript.h"

namespace {

// What "Probe" read at `probeIndex` of its own arguments.
struct SRead {
    int number = -1;
    std::string text = "<not read>";
    bool stackKept = false;
};

int probeIndex = 0;
SRead lastRead;

std::vector<int> StackTypes(lua_State* state) {
    std::vector<int> types;
    for (int i = 1; i <= lua_gettop(state); ++i)
        types.push_back(lua_type(state, i));
    return types;
}

int Probe(lua_State* state) {
    const std::vector<int> before = StackTypes(state);
    lastRead.number = ScriptIntAt(state, probeIndex);
    lastRead.text = ScriptTextAt(state, probeIndex);
    lastRead.stackKept = StackTypes(state) == before;
    return 0;
}

TEST(ScriptArgumentsTest, ArgumentsReadAsNumbersAndTextsAs40GaveThem) {
    struct SCase {
        const char* arguments;
        int index;
        int number;
        // Not compared when absent: the text of not-a-number or infinity is
        // the C library's.
        std::optional<std::string> text;
    };
    const SCase cases[] = {
        {"7", 1, 7, "7"},
        {"3.9", 1, 3, "3.9"},
        {"-3.9", 1, -3, "-3.9"},
        {"1e15", 1, INT_MAX, "1e+15"},
        {"0/0", 1, 0, std::nullopt},
        {"1/0", 1, INT_MAX, std::nullopt},
        {"-1/0", 1, INT_MIN, std::nullopt},
        {"1e12", 1, INT_MAX, "1000000000000"},
        {"-1e12", 1, INT_MIN, "-1000000000000"},
        {"2147483647.5", 1, INT_MAX, "2147483647.5"},
        {"-2147483648.5", 1, INT_MIN, "-2147483648.5"},
        {"'7'", 1, 7, "7"},
        {"' 7 '", 1, 7, " 7 "},
        {"'-7.9'", 1, -7, "-7.9"},
        {"'0x10'", 1, 16, "0x10"},
        {"'1e12'", 1, INT_MAX, "1e12"},
        {"'x'", 1, 0, "x"},
        {"'7x'", 1, 0, "7x"},
        {"''", 1, 0, ""},
        {"'a\\0b'", 1, 0, std::string("a\0b", 3)},
        // No number, as Lua's own conversion has it: 4.0 had no booleans.
        {"true", 1, 0, ""},
        {"false", 1, 0, ""},
        {"nil", 1, 0, ""},
        {"{}", 1, 0, ""},
        {"Probe", 1, 0, ""},
        // Missing: no argument, past the last one, the index 0, a
        // pseudo-index.
        {"", 1, 0, ""},
        {"1, 2", 3, 0, ""},
        {"1, 2", 0, 0, ""},
        {"1, 2", LUA_GLOBALSINDEX, 0, ""},
        // Counted from the last argument; below the first lie the function
        // and the caller's own values, which read as missing.
        {"1, 'two'", -1, 0, "two"},
        {"1, 'two'", -2, 1, "1"},
        {"1, 'two'", -3, 0, ""},
        {"1, 'two'", -4, 0, ""},
        {"1, 'two'", -5, 0, ""},
    };
    CLuaScript script(0);
    const luaL_Reg table[] = {{"Probe", Probe}, {nullptr, nullptr}};
    script.RegisterFunctions(table);
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.arguments) + " at " + std::to_string(c.index));
        probeIndex = c.index;
        lastRead = SRead{};
        const std::string chunk = std::string("local mine, other = 41, 'caller' Probe(") + c.arguments + ")";
        ASSERT_EQ(lua_dostring(script.GetState(), chunk.c_str()), 0);
        EXPECT_EQ(lastRead.number, c.number);
        if (c.text) {
            EXPECT_EQ(lastRead.text, *c.text);
        }
        EXPECT_TRUE(lastRead.stackKept);
    }
}

TEST(ScriptArgumentsTest, NumbersArePushedInOrderWhenTheStackHoldsThem) {
    CLuaScript script(0);
    lua_State* state = script.GetState();
    EXPECT_EQ(PushScriptNumber(state, 2.5), 1);
    ASSERT_EQ(lua_gettop(state), 1);
    EXPECT_EQ(lua_tonumber(state, 1), 2.5);

    // Far more than the 20 values a caller has room for without asking.
    std::vector<double> values(1000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<double>(i) + 0.5;
    ASSERT_TRUE(PushScriptNumbers(state, values.data(), static_cast<int>(values.size())));
    ASSERT_EQ(lua_gettop(state), 1001);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(lua_tonumber(state, i + 2), i + 0.5) << i;
    EXPECT_TRUE(PushScriptNumbers(state, values.data(), 0));
    EXPECT_EQ(lua_gettop(state), 1001);

    lua_settop(state, 1);
    std::vector<double> tooMany(100'000, 1.0);
    EXPECT_FALSE(PushScriptNumbers(state, tooMany.data(), static_cast<int>(tooMany.size())));
    EXPECT_FALSE(PushScriptNumbers(state, values.data(), -1));
    EXPECT_EQ(lua_gettop(state), 1);
}

}  // namespace
