/*
 * Lua bindings that read a name at stack position -2 and a number at -1 and pass them to a debug
 * line or to the profile singleton, which is looked up anew on each call.
 */
#include "game/scenario/SharedScriptFunctions.h"

#include "base/KavioBinding.h"
#include "base/ScriptArguments.h"
#include "base/StringFormat.h"
#include "game/scenario/IUserProfile.h"
#include "kavio/ISingleton.h"

namespace {

IUserProfile* Profile() { return FindSingleton<IUserProfile>(SINGLETON_USER_PROFILE); }

}  // namespace

int OutputStringValue(lua_State* state) {
    DebugTrace("****Debug LUA script: %s %d\n", ScriptTextAt(state, -2).c_str(), ScriptIntAt(state, -1));
    return 0;
}

int SetUserProfileVar(lua_State* state) {
    if (IUserProfile* profile = Profile())
        profile->SetVar(ScriptTextAt(state, -2).c_str(), ScriptIntAt(state, -1));
    return 0;
}

int GetUserProfileVar(lua_State* state) {
    IUserProfile* profile = Profile();
    const int defaultValue = ScriptIntAt(state, -1);
    // The default is the answer without a profile and is also handed to GetVar, so a script gets
    // one number either way.
    return PushScriptNumber(state, profile != nullptr
                                       ? profile->GetVar(ScriptTextAt(state, -2).c_str(), defaultValue)
                                       : defaultValue);
}
