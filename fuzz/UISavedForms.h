#pragma once
// What the UI saved-forms fuzz target and its seed program share: the
// classes of the interface module, in the order in which an input's first
// byte chooses among them. The rest of an input is a structure-saver stream
// whose chunk 1 holds the chosen object's saved form. The managers, the
// main storage and the classes the objects reach are the window target's.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/ModuleClasses.h"
#include "fuzz/WindowForms.h"

inline const std::vector<int>& UIClassIDs() {
    static const std::vector<int> ids = SortedClassIDs(GetModuleDescriptor()->Factory);
    return ids;
}

inline int ChosenUIClass(uint8_t choice) { return ChosenClass(UIClassIDs(), choice); }
