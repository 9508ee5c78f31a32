#pragma once
// What the INI tests share.

#include <string>
#include <vector>

#include "kavio/IDataTable.h"
#include "tests/support/NameLists.h"

// Every section and entry of the table in order: "[section]key=value..." per
// section, sections separated by '|'.
inline std::string Dump(IDataTable* table) {
    std::vector<char> buffer(4096);
    const int used = table->GetRowNames(buffer.data(), static_cast<int>(buffer.size()));
    std::string dump;
    for (const std::string& section : SplitNameList(buffer.data(), used)) {
        if (!dump.empty())
            dump += '|';
        dump += "[" + section + "]";
        std::vector<char> keys(4096);
        const int keysUsed =
            table->GetEntryNames(section.c_str(), keys.data(), static_cast<int>(keys.size()));
        for (const std::string& key : SplitNameList(keys.data(), keysUsed)) {
            char value[256];
            dump +=
                key + "=" + table->GetString(section.c_str(), key.c_str(), "?", value, sizeof(value)) + ";";
        }
    }
    return dump;
}
