#pragma once
// Every class of the animation module that another file or a saved game may
// ask for, in the order the module's factory registers them.

#include <span>

#include "base/ObjectFactory.h"

struct SAnimClass {
    int classID;
    ObjectCreator creator;
};

std::span<const SAnimClass> GetAnimClasses();
