#pragma once
// The place-holder tables of a unit table, one per player: for each unit
// class, the object descriptions that may replace a unit of that class, with
// weights. Memory keys a table by unit-class code, the XML form by the
// class's name (UnitClassName, UnitClassCode). The tables are ordered, so a
// record writes the same bytes on every run.
//
// Binary, as chunk N: player i is occurrence i + 1 of chunk 1, which holds
// for each entry the code (4 bytes) as the next chunk 1 and the weighted
// list as the next chunk 2. A code stored twice keeps the list of its last
// occurrence. XML, under the key: a container with one item per player, each
// holding a container of entries with "key", the class name, and "data", the
// weighted list. Names that are no class all read as code -1, whose name is
// the empty one. A missing chunk or container leaves the tables as they were.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/mapgen/placing/WeightVector.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

using CPlaceHolderTable = std::map<int32_t, CTWeightVector<std::string>>;

void SerializePlaceHolders(IStructureSaver* saver, ChunkID chunk, std::vector<CPlaceHolderTable>& tables);
void SerializeTreePlaceHolders(IDataTree* tree, const char* name, std::vector<CPlaceHolderTable>& tables);
