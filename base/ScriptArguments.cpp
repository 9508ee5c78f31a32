/*
 * Turns a script's arguments into texts and integers and pushes numbers back as results. Both
 * readers ask IsArgument first and give their empty result for a slot that is not there. Integers
 * then go through TruncateToInt, which makes any double fit an int.
 */
#include "base/ScriptArguments.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Lua40.h"
#include "base/StringFormat.h"

namespace {

// With 2 arguments, 1, 2, -1 and -2 pass, while 0, 3 and -3 do not.
bool IsArgument(lua_State* state, int index) {
    const int count = lua_gettop(state);
    return index > 0 ? index <= count : index < 0 && -index <= count;
}

}  // namespace

int TruncateToInt(double value) {
    // NaN would pass through clamp unchanged, and casting it to int is undefined.
    if (std::isnan(value))
        return 0;
    constexpr double LOWEST = std::numeric_limits<int>::min();
    constexpr double HIGHEST = std::numeric_limits<int>::max();
    // Clamped before the cast, which is undefined outside int's range: 3e9 gives 2147483647, -2.7
    // gives -2.
    return static_cast<int>(std::clamp(std::trunc(value), LOWEST, HIGHEST));
}

std::string ScriptTextAt(lua_State* state, int index) {
    if (!IsArgument(state, index))
        return std::string();
    switch (lua_type(state, index)) {
        case LUA_TSTRING: {
            size_t length = 0;
            const char* text = lua_tolstring(state, index, &length);
            return std::string(text, length);
        }
        case LUA_TNUMBER:
            // Lua's format, but not lua_tolstring, which would turn the
            // argument itself into a string.
            return FormatString(LUA_NUMBER_FMT, lua_tonumber(state, index));
        default:
            return std::string();
    }
}

int ScriptIntAt(lua_State* state, int index) {
    if (!IsArgument(state, index))
        return 0;
    return TruncateToInt(lua_tonumber(state, index));
}

int PushScriptNumber(lua_State* state, double value) {
    lua_pushnumber(state, value);
    return 1;
}

bool PushScriptNumbers(lua_State* state, const double* values, int count) {
    if (count < 0 || lua_checkstack(state, count) == 0)
        return false;
    for (int i = 0; i < count; ++i)
        lua_pushnumber(state, values[i]);
    return true;
}
