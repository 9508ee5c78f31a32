#include "kavio/storage/StorageKey.h"

#include <algorithm>

#include "base/Strings.h"

std::string MakeStorageKey(std::string_view name) {
    std::string key(name);
    std::replace(key.begin(), key.end(), '/', '\\');
    ToLower(key);
    return key;
}
