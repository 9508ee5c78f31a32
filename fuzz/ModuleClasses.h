#pragma once
// The classes a module's factory registers, for the saved-forms targets,
// whose input's first byte chooses the class to read.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/ObjectFactory.h"

// Every identifier the factory registers, in ascending order, so that a
// seed's first byte keeps naming its class whatever the order of the
// factory's table; a class added to the module joins by being registered.
inline std::vector<int> SortedClassIDs(IObjectFactory* factory) {
    std::vector<SObjectTypeEntry> entries(static_cast<size_t>(factory->GetNumTypes()));
    factory->GetTypes(entries.data(), static_cast<int>(entries.size()));
    std::vector<int> sorted;
    for (const SObjectTypeEntry& entry : entries)
        sorted.push_back(entry.nTypeID);
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The class an input's first byte chooses.
inline int ChosenClass(const std::vector<int>& ids, uint8_t choice) { return ids[choice % ids.size()]; }
