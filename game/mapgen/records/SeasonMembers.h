#pragma once
// The members that template graphs and containers share after their own
// lists: the size, the season and its terrain-set folder, and the script IDs
// and areas their scripts use. Both records keep them under the same keys
// and in five consecutive chunks, so one form serves both.
//
// Binary, from chunk `first` on: Size (8 bytes), Season (4 bytes),
// SeasonFolder (string), UsedScriptIDs, UsedScriptAreas (sets). XML: "Size"
// with "x" and "y", the attribute "Season", the element "SeasonFolder" and
// the containers "UsedScriptIDs" and "UsedScriptAreas".

#include <cstdint>
#include <set>
#include <string>

#include "game/mapgen/records/IntPoint.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

// The record's own members, by reference.
struct SSeasonMembers {
    SIntPoint& Size;
    int32_t& Season;
    std::string& SeasonFolder;
    std::set<int32_t>& UsedScriptIDs;
    std::set<std::string>& UsedScriptAreas;
};

void SerializeSeasonMembers(IStructureSaver* saver, ChunkID first, const SSeasonMembers& members);
void SerializeTreeSeasonMembers(IDataTree* tree, const SSeasonMembers& members);
