#include "game/scenario/progress/ProgressSupport.h"

#include "base/KavioBinding.h"
#include "base/Lua40.h"
#include "base/StringFormat.h"
#include "kavio/IGlobalVars.h"

namespace {

IGlobalVars* Vars() { return FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS); }

}  // namespace

const char* GetProgressVar(const std::string& key) {
    IGlobalVars* vars = Vars();
    return vars != nullptr ? vars->GetVar(key.c_str()) : nullptr;
}

int GetProgressInt(const std::string& key, int absent) {
    const char* text = GetProgressVar(key);
    return text != nullptr ? ParseInt(text) : absent;
}

void SetProgressVar(const std::string& key, const std::string& value) {
    if (IGlobalVars* vars = Vars())
        vars->SetVar(key.c_str(), value.c_str());
}

void SetProgressInt(const std::string& key, int value) { SetProgressVar(key, FormatString("%d", value)); }

void RemoveProgressVar(const std::string& key) {
    if (IGlobalVars* vars = Vars())
        vars->RemoveVar(key.c_str());
}

void CallScriptWithText(lua_State* state, const char* function, const std::string& argument) {
    lua_getglobal(state, function);
    lua_pushlstring(state, argument.data(), argument.size());
    CallScriptFunction(state, 1, LUA_MULTRET);
    lua_settop(state, 0);
}
