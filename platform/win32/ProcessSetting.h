#pragma once
// Settings of this layer that hold for the whole process. Every module
// carries its own copy of the layer, so a setting kept in a static would be
// one per module; these live in the process's environment, which all copies
// share, and are read again at every use. The variable's name carries the
// process id, so a setting neither comes in from the environment the program
// was started with nor passes on to a program it starts. The environment is
// not guarded: change a setting from the main thread, as start-up and tests do.

#include <string>

// The setting's text; empty when it is not set.
std::string GetProcessSetting(const char* name);
// An empty text removes the setting.
void SetProcessSetting(const char* name, const std::string& value);
