#pragma once
// The program's object factory: the creators of every class of the program
// that is created by class identifier, whether by the program itself, by
// another module through the common factory, or from a saved game's object
// table. It is built before the program starts; the game systems merge it
// into the common factory first of all. The program has no module descriptor.

#include "base/ObjectFactory.h"

class CMainObjectFactory : public CBasicObjectFactory {
public:
    // Registers the classes in a fixed order, creating one sample of each.
    CMainObjectFactory();
};

// The one static instance.
CMainObjectFactory* GetMainObjectFactory();
