/*
 * Six script functions move values between a Lua stack and the global variables. Each setter turns
 * its second argument into text and goes through SetScriptGlobalVar, where protected keys are
 * refused; each getter takes the text from GetScriptGlobalVar and converts it. The registry is
 * asked again on every access, so no pointer is kept between calls.
 */
#include "base/GlobalVarScripts.h"

#include "base/KavioBinding.h"
#include "base/ScriptArguments.h"
#include "base/StringFormat.h"
#include "kavio/IGlobalVars.h"

namespace {

IGlobalVars* Vars() { return FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS); }

}  // namespace

const char* GetScriptGlobalVar(const std::string& key) {
    IGlobalVars* vars = Vars();
    return vars != nullptr ? vars->GetVar(key.c_str()) : nullptr;
}

void SetScriptGlobalVar(const std::string& key, const char* value) {
    // Tested before the lookup, so a refused key is traced even when there are no global
    // variables.
    if (IsPlayerFileVar(key)) {
        DebugTrace("Script: the variable \"%s\" cannot be set by a script\n", key.c_str());
        return;
    }
    if (IGlobalVars* vars = Vars())
        vars->SetVar(key.c_str(), value);
}

int SetIGlobalVar(lua_State* state) {
    SetScriptGlobalVar(ScriptTextAt(state, 1), FormatString("%d", ScriptIntAt(state, 2)).c_str());
    return 0;
}

// "%g" keeps six significant digits: 1234567 is stored as "1.23457e+06", where SetIGlobalVar
// stores "1234567".
int SetFGlobalVar(lua_State* state) {
    // The fraction is dropped before the value is written.
    SetScriptGlobalVar(ScriptTextAt(state, 1),
                       FormatString("%g", static_cast<double>(ScriptIntAt(state, 2))).c_str());
    return 0;
}

int SetSGlobalVar(lua_State* state) {
    SetScriptGlobalVar(ScriptTextAt(state, 1), ScriptTextAt(state, 2).c_str());
    return 0;
}

int GetIGlobalVar(lua_State* state) {
    const char* value = GetScriptGlobalVar(ScriptTextAt(state, 1));
    // The default stands in for a missing variable only, not for one whose text is no number.
    return PushScriptNumber(state, value != nullptr ? ParseInt(value) : ScriptIntAt(state, 2));
}

int GetFGlobalVar(lua_State* state) {
    const char* value = GetScriptGlobalVar(ScriptTextAt(state, 1));
    return PushScriptNumber(state, value != nullptr ? ParseFloat(value) : ScriptIntAt(state, 2));
}

int GetSGlobalVar(lua_State* state) {
    const char* value = GetScriptGlobalVar(ScriptTextAt(state, 1));
    const std::string text = value != nullptr ? std::string(value) : ScriptTextAt(state, 2);
    lua_pushlstring(state, text.data(), text.size());
    return 1;
}

std::span<const luaL_Reg> GlobalVarScriptFunctions() {
    static const luaL_Reg functions[] = {
        {"SetIGlobalVar", SetIGlobalVar}, {"SetFGlobalVar", SetFGlobalVar}, {"SetSGlobalVar", SetSGlobalVar},
        {"GetIGlobalVar", GetIGlobalVar}, {"GetFGlobalVar", GetFGlobalVar}, {"GetSGlobalVar", GetSGlobalVar},
    };
    // The array is static, so the span outlives the call. CLuaScript::RegisterFunctions runs up to
    // a null entry and so cannot take this table by itself.
    return functions;
}
