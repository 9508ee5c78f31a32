#pragma once
// An inspector entry that collects the file names matching a pattern: a
// prefix and a suffix, written "prefix;suffix" ("maps\multiplayer\;.xml").
// Either part may be empty; names are matched without regard to case and
// collected as the storage reports them.

#include <string>
#include <vector>

#include "game/shell/IFilesInspectorEntry.h"

class IFilesInspectorEntryCollector : public IFilesInspectorEntry {
public:
    // Null changes nothing. A pattern with neither part keeps the former mode
    // with both parts empty.
    virtual void Configure(const char* pattern) = 0;
    // The collected names in the order seen; a name seen twice is kept twice.
    virtual const std::vector<std::string>& GetFiles() = 0;

protected:
    ~IFilesInspectorEntryCollector() = default;
};
