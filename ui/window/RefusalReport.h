#pragma once
// How the module says that it refused data from the game's folders, a mod or
// a saved game: in red on the console's feedback channel, and on the
// debugger too, since no console may be on screen to show it.

#include <string>

void ReportRefusal(const std::string& line);
