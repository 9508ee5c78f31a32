/*
 * Stores settings as environment variables named with the process id: "X" in process 42 is kept as
 * "X_42".
 */
#include "platform/win32/ProcessSetting.h"

#include <unistd.h>

#include <cstdlib>

namespace {

std::string VariableName(const char* name) { return std::string(name) + "_" + std::to_string(::getpid()); }

}  // namespace

std::string GetProcessSetting(const char* name) {
    const char* value = std::getenv(VariableName(name).c_str());
    // A std::string cannot be built from null, so an unset variable becomes an empty text.
    return value != nullptr ? value : "";
}

void SetProcessSetting(const char* name, const std::string& value) {
    const std::string variable = VariableName(name);
    if (value.empty())
        ::unsetenv(variable.c_str());
    else
        ::setenv(variable.c_str(), value.c_str(), 1);
}
