#pragma once
// The map's reinforcement groups: for each key, the list of group numbers it
// brings. The keys live in a hash map whose walking order is part of the
// map's forms and of its checksum (IntHashMap.h).

#include <vector>

#include "game/map/objects/IntHashMap.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

struct SReinforcementGroup {
    std::vector<int> Groups;

    // XML: int list "Groups". Binary: chunk 1, a raw vector. Both return 0.
    int SerializeTree(IDataTree* tree);
    int Serialize(IStructureSaver* saver);

    bool operator==(const SReinforcementGroup&) const = default;
};

struct SReinforcementGroupInfo {
    CTIntHashMap<SReinforcementGroup> Reinforcements;

    // XML: container "Reinforcements", an item per entry holding "key" and
    // the node "data". Binary: chunk 1 holding, per entry, the key as a chunk
    // 1 and the group as a chunk 2. Entries are written in walking order;
    // reading empties the map first (when the container or chunk is there)
    // and a key met twice reads into the same entry. Both return 0.
    int SerializeTree(IDataTree* tree);
    int Serialize(IStructureSaver* saver);
};
