#pragma once
// What a map tells the computer opponent's general, side by side: the numbers
// of its mobile reinforcement and its parcels, areas with a centre, a
// direction, a type and a radius, each with the points reinforcements come
// in at. The map keeps it as its member "AIGeneral". Every serialiser returns
// 0 and changes the record only when reading; a missing element or chunk
// leaves its member as it was.

#include <cstdint>
#include <vector>

#include "base/Vectors.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

struct SAIGeneralParcelInfo final {
    // A point where reinforcements of the parcel come in.
    struct SReinforcePointInfo final {
        CVec2 Center{};
        uint16_t Direction = 0;

        // Chunks 1 and 2.
        virtual int Serialize(IStructureSaver* saver);
        virtual int SerializeTree(IDataTree* tree);
    };

    CVec2 Center{};
    uint16_t Direction = 0;
    int Type = 0;
    float Radius = 0.0f;
    std::vector<SReinforcePointInfo> ReinforcePoints;

    virtual int SerializeTree(IDataTree* tree);
    // Chunks 1 to 5, the points a list in chunk 5.
    virtual int Serialize(IStructureSaver* saver);
};

struct SAIGeneralSideInfo final {
    std::vector<int> MobileReinforcement;
    std::vector<SAIGeneralParcelInfo> Parcels;

    // Chunk 1 the numbers, chunk 2 the parcels.
    virtual int Serialize(IStructureSaver* saver);
    virtual int SerializeTree(IDataTree* tree);
};

struct SAIGeneralMapInfo final {
    std::vector<SAIGeneralSideInfo> Sides;

    // Chunk 1, a list of the sides.
    virtual int Serialize(IStructureSaver* saver);
    // The list "Sides".
    virtual int SerializeTree(IDataTree* tree);
};
