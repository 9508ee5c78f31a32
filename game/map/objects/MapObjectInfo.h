#pragma once
// An object placed on a map (the map's lists "Objects" and "ScenarioObjects")
// and its link to another object: bridges, entrenchments and fences name the
// objects that form them by their LinkIDs. Each record has its XML form
// (SerializeTree) and its binary form (Serialize); both return 0 and change
// the record only when reading.

#include <string>

#include "base/Vectors.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

struct SMapObjectLink {
    int LinkID = 0;  // the object's own link identifier
    bool Intention = false;
    int LinkWith = 0;  // LinkID of the object this one is linked with, 0 for none

    // In binary the link is the 12-byte block of its object's chunk 8.
    int SerializeTree(IDataTree* tree);

    bool operator==(const SMapObjectLink&) const = default;
};

struct SMapObjectInfo {
    std::string Name;  // of the object's description in the game database
    CVec3 Position{};
    int Direction = 0;
    int Player = -1;
    int ScriptID = -1;
    float HP = 1.0f;
    int FrameIndex = -1;
    SMapObjectLink Link;

    int SerializeTree(IDataTree* tree);
    int Serialize(IStructureSaver* saver);
};
