#pragma once
// The units of one mission level of a chapter: the unit creations the
// generator copies into the map, the place-holder tables by which it
// replaces the units of the map's pieces, and the bonus units kept with the
// record.
//
// Binary: 1 UnitCreation, 2 PlaceHolders (PlaceHolders.h), 3
// RandomMissionBonus (a record list). XML, in this order: "UnitCreation",
// "RandomMissionBonus" (a container of items), "PlaceHolders". Reading the
// unit creations fills in their defaults, so a table always holds two at the
// least. A missing chunk or key leaves the member as it was.

#include <cstdint>
#include <string>
#include <vector>

#include "game/map/creations/UnitCreationList.h"
#include "game/mapgen/records/PlaceHolders.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

// A bonus unit: binary 1 RPGStats (string), 2 Weight (4 bytes); XML
// "RPGStats", "Weight".
struct SRMWeightedStats {
    std::string RPGStats;  // object description
    int32_t Weight = 0;

    void SerializeTree(IDataTree* tree);
    void Serialize(IStructureSaver* saver);

    bool operator==(const SRMWeightedStats&) const = default;
};

struct SRMTemplateUnitsTable {
    std::vector<CPlaceHolderTable> PlaceHolders;  // by player
    SUnitCreationList UnitCreation;
    std::vector<SRMWeightedStats> RandomMissionBonus;

    SRMTemplateUnitsTable() = default;
    SRMTemplateUnitsTable(const SRMTemplateUnitsTable&) = default;
    SRMTemplateUnitsTable& operator=(const SRMTemplateUnitsTable&) = default;
    virtual ~SRMTemplateUnitsTable() = default;

    // Both return 0.
    virtual int SerializeTree(IDataTree* tree);
    virtual int Serialize(IStructureSaver* saver);
};
