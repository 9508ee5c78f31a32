#pragma once
// A lower-cased copy of a name, for the generator's comparisons of names
// without regard to case.

#include <string>

#include "base/Strings.h"

inline std::string Lowered(std::string text) {
    ToLower(text);
    return text;
}
