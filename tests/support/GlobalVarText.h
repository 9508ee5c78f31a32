#pragma once
// A global variable's text as tests compare it: "<missing>" when there is no
// such variable, so that an empty value and an absent one differ.

#include <string>

#include "base/KavioBinding.h"
#include "kavio/IGlobalVars.h"

inline std::string GlobalVarText(const char* name) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    const char* value = vars != nullptr ? vars->GetVar(name) : nullptr;
    return value != nullptr ? value : "<missing>";
}
