#pragma once
// Setting a global variable (singleton -1) during start-up; nothing happens
// while there are no global variables.

#include <string>

#include "base/KavioBinding.h"
#include "kavio/IGlobalVars.h"

inline void SetGlobalVar(const char* name, const std::string& value) {
    if (auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS))
        vars->SetVar(name, value.c_str());
}
