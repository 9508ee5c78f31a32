#pragma once
// Records read from XML text of the tests' own, as the database reads them
// from a record file, and written back to text.

#include <string>

#include "game/database/stats/ObjectBaseRPGStats.h"
#include "tests/game/database/DataFolder.h"
#include "tests/support/RecordTrees.h"

// A plain object record read from the attributes and children of its element.
inline SObjectRPGStats ReadObject(const std::string& attributes, const std::string& children = "") {
    SObjectRPGStats record;
    ReadRecordText(record, RecordXML("desc", attributes, children));
    return record;
}
