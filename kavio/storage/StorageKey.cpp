/*
 * Brings different spellings of a path to one form, working on a copy of the text it is given.
 */
#include "kavio/storage/StorageKey.h"

#include <algorithm>

#include "base/Strings.h"

std::string WithBackslashes(std::string_view path) {
    std::string spelt(path);
    std::replace(spelt.begin(), spelt.end(), '/', '\\');
    return spelt;
}

std::string MakeStorageKey(std::string_view name) {
    std::string key = WithBackslashes(name);
    ToLower(key);
    return key;
}
