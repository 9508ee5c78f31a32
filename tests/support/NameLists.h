#pragma once
// The names of a double-zero list (each name ends in a zero, an empty name
// ends the list), as the tables' name getters write them.

#include <cstring>
#include <string>
#include <vector>

// The names within the first `used` bytes of the list; a name cut by the end
// of those bytes is taken as far as it goes.
inline std::vector<std::string> SplitNameList(const char* list, int used) {
    std::vector<std::string> names;
    for (int i = 0; i < used && list[i] != '\0';) {
        names.emplace_back(list + i, ::strnlen(list + i, static_cast<size_t>(used - i)));
        i += static_cast<int>(names.back().size()) + 1;
    }
    return names;
}
