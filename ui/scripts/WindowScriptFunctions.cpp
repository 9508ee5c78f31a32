/*
 * Gives window scripts their native functions as one name-to-function table. A function reads its
 * integer arguments from the Lua stack and either pushes one number or leaves its result in a list
 * shared by all containers, QueuedScriptMessages or SavedLuaValues, for the interface module to
 * pick up. The services behind the link and timer functions are looked up on each call, and a
 * missing one gives the script 0.
 */
#include "ui/scripts/WindowScriptFunctions.h"

#include <cstdint>

#include "base/GlobalVar.h"
#include "base/KavioBinding.h"
#include "base/ScriptArguments.h"
#include "game/scenario/SharedScriptFunctions.h"
#include "game/shell/IGameTimer.h"
#include "outside/screens/ILinkService.h"
#include "ui/scripts/WindowScriptValues.h"

namespace {

// Bit 30, below the sign bit, so setting it never turns a non-negative value negative.
constexpr int32_t PROCESSED_FLAG = 0x40000000;
constexpr int BIT_MASK = 31;
// Pause reasons from here on stop the game's buttons.
constexpr int FIRST_BUTTONS_PAUSE = 100;

// Negative indices count back from the top of the stack, so the last three arguments are taken, in
// the order the script wrote them.
int AddMessage(lua_State* state) {
    QueuedScriptMessages().push_back(
        {ScriptIntAt(state, -3), ScriptIntAt(state, -2), ScriptIntAt(state, -1)});
    return 0;
}

// Errors in window scripts stay silent: the window goes on without them.
int IgnoreError(lua_State* /*state*/) { return 0; }

// The bits are joined as unsigned numbers and the rest of the value is kept: 5 becomes 0x40000005.
int SetProcessedFlag(lua_State* state) {
    return PushScriptNumber(state, static_cast<int32_t>(static_cast<uint32_t>(ScriptIntAt(state, -1)) |
                                                        static_cast<uint32_t>(PROCESSED_FLAG)));
}

int InitCommonScript(lua_State* state) {
    return PushScriptNumber(state, GetGlobalVarInt("NumberOfButtons", 0));
}

// The bit number is cut to 0..31, since shifting a 32-bit value by 32 or more is undefined: bit 33
// tests bit 1. For the value 6, bit 1 gives (6 >> 1) & 1 = 1 and bit 0 gives 0.
int IsActiveBit(lua_State* state) {
    const auto value = static_cast<uint32_t>(ScriptIntAt(state, -2));
    const auto bit = static_cast<uint32_t>(ScriptIntAt(state, -1)) & BIT_MASK;
    return PushScriptNumber(state, (value >> bit) & 1u);
}

int ProcessMessageWithLink(lua_State* state) {
    auto* links = FindSingleton<ILinkService>(SINGLETON_LINK_SERVICE);
    const bool taken = links != nullptr && links->ProcessLink(ScriptIntAt(state, 1), ScriptIntAt(state, 2));
    return PushScriptNumber(state, taken ? 1 : 0);
}

int SaveLuaValue(lua_State* state) {
    SavedLuaValues().push_back({ScriptIntAt(state, -2), ScriptIntAt(state, -1)});
    return 0;
}

// A pause reason of 99 still answers 1, while 100 answers 0.
int IsGameButtonProcessing(lua_State* state) {
    auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    return PushScriptNumber(state, timer != nullptr && timer->GetPauseReason() < FIRST_BUTTONS_PAUSE ? 1 : 0);
}

}  // namespace

const luaL_Reg* WindowScriptFunctions() {
    // Static, because callers keep a pointer to the table after the return.
    static const luaL_Reg functions[] = {
        {"AddMessage", AddMessage},
        {"_ERRORMESSAGE", IgnoreError},
        {"SetProcessedFlag", SetProcessedFlag},
        {"OutputValue", OutputStringValue},
        {"InitCommonScript", InitCommonScript},
        {"IsActiveBit", IsActiveBit},
        {"ProcessMessageWithLink", ProcessMessageWithLink},
        {"SaveLuaValue", SaveLuaValue},
        {"IsGameButtonProcessing", IsGameButtonProcessing},
        {"SetUserProfileVar", SetUserProfileVar},
        {"GetUserProfileVar", GetUserProfileVar},
        {nullptr, nullptr},
    };
    return functions;
}
