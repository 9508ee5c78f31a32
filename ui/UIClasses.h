#pragma once
// The classes of the module that other files create by identifier, in the
// order in which the module's factory registers them. Registration runs each
// creator once while the module loads, so the order decides which objects
// are built and destroyed first; the creators themselves stay inside the
// module.

#include <span>

#include "base/ObjectFactory.h"

struct SUIClass {
    int classID;
    ObjectCreator creator;
};

// The module's own table, in the order of registration.
std::span<const SUIClass> GetUIClasses();
