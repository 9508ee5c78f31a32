/*
 * Reads a global variable as an integer, with the caller's default when the store or the value is
 * null.
 */
#include "base/GlobalVar.h"

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "kavio/IGlobalVars.h"

int GetGlobalVarInt(const char* name, int defaultValue) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    const char* value = vars != nullptr ? vars->GetVar(name) : nullptr;
    return value != nullptr ? ParseInt(value) : defaultValue;
}
