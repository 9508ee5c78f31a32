#pragma once
// What the UI saved-forms fuzz target and its seed program share: the
// classes of the interface module, in the order in which an input's first
// byte chooses among them. The rest of an input is a structure-saver stream
// whose chunk 1 holds the chosen object's saved form. The managers, the
// main storage and the classes the objects reach are the window target's.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/WindowForms.h"

// Every identifier the module's factory registers, in ascending order, so
// that a seed's first byte keeps naming its class whatever the order of the
// factory's table; a class added to the module joins by being registered.
inline const std::vector<int>& UIClassIDs() {
    static const std::vector<int> ids = [] {
        IObjectFactory* factory = GetModuleDescriptor()->Factory;
        std::vector<SObjectTypeEntry> entries(static_cast<size_t>(factory->GetNumTypes()));
        factory->GetTypes(entries.data(), static_cast<int>(entries.size()));
        std::vector<int> sorted;
        for (const SObjectTypeEntry& entry : entries)
            sorted.push_back(entry.nTypeID);
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }();
    return ids;
}

// The class an input's first byte chooses.
inline int ChosenUIClass(uint8_t choice) {
    const std::vector<int>& ids = UIClassIDs();
    return ids[choice % ids.size()];
}
