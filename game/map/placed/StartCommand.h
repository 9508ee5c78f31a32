#pragma once
// The commands given to groups of map objects when a game starts, referring
// to the objects by LinkID. A map keeps them as a list in insertion order and
// exchanges it in the record-list forms: binary, command k as the k-th chunk
// 1 of the list's chunk; XML, one "item" per command in the list's container.

#include <cstdint>
#include <vector>

#include "base/Vectors.h"

class IDataTree;
class IStructureSaver;

struct SStartCommand {
    // The kind of command, kept as its four bytes.
    uint32_t Type = 9;
    std::vector<int32_t> Units;  // LinkIDs
    int32_t ID = 0;              // a further LinkID, 0 for none
    CVec2 Pos = {0.0f, 0.0f};
    bool Exp = false;
    float Number = 0.0f;

    // A missing number chunk reads as 0 (Type too), a missing list keeps its
    // LinkIDs.
    void Serialize(IStructureSaver* saver);
    // "Type" is the element holding the four bytes in hexadecimal, lowest first.
    void SerializeTree(IDataTree* tree);
};
