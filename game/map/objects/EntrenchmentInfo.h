#pragma once
// An entrenchment of a map: its sections, each the LinkIDs of the map objects
// that form it. The map's bridges keep the same shape (one list of span
// LinkIDs per bridge) without a record of their own.

#include <vector>

#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

struct SEntrenchmentInfo {
    std::vector<std::vector<int>> Sections;

    // XML: container "Sections" of int lists. Binary: chunk 1, a list of
    // raw vectors. Both return 0.
    int SerializeTree(IDataTree* tree);
    int Serialize(IStructureSaver* saver);

    bool operator==(const SEntrenchmentInfo&) const = default;
};
