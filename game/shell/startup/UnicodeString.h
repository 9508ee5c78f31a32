#pragma once
// Narrow text of the program's code page made wide, for the texts that reach
// the player or the wide global variables.

#include <string>

std::wstring ToUnicodeString(const std::string& text);
