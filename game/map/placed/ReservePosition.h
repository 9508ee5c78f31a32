#pragma once
// The reserve position of an artillery piece and its truck, both map objects
// referred to by LinkID. A map keeps them as a list in insertion order and
// exchanges it in the record-list forms: binary, position k as the k-th chunk
// 1 of the list's chunk; XML, one "item" per position in the list's container.

#include <cstdint>

#include "base/Vectors.h"

class IDataTree;
class IStructureSaver;

struct SReservePosition {
    int32_t Artillery = 0;  // LinkIDs
    int32_t Truck = 0;
    CVec2 Pos = {0.0f, 0.0f};

    void Serialize(IStructureSaver* saver);
    void SerializeTree(IDataTree* tree);
};
