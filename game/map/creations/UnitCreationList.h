#pragma once
// The unit creations of a map or a random-map template: one entry per side,
// holding the side's party name and its aviation (five aircraft slots at the
// least, the paradrop soldier, how many drop, the relax time and where
// aircraft appear). Every way of making or reading the records keeps their
// rules: an aviation always has five slots, and a list holds two entries at
// the least with the names of the defaults filled in.
//
// Binary form: the list's chunk holds chunk 1, a record list of the entries;
// an entry holds chunk 1 the aviation and chunk 7 the party name. XML form:
// the list's element holds the container "Units" of entries, each holding
// "Aviation" and "PartyName".

#include <cstdint>
#include <string>
#include <vector>

#include "base/Vectors.h"
#include "kavio/IStructureSaver.h"

class IDataTree;

constexpr int AIRCRAFT_SLOTS = 5;
// An entry per side, and a map never has more sides than players: a list
// read with more entries keeps this many, the first.
constexpr size_t MAX_UNIT_CREATIONS = 16;
// A side flies five aircraft kinds; reading keeps a few more slots, the
// first, never thousands.
constexpr size_t MAX_AIRCRAFT_SLOTS = 16;
// The aircraft of an empty slot, by slot.
constexpr const char* DEFAULT_AIRCRAFT_NAMES[AIRCRAFT_SLOTS] = {"Po_2", "Yak-7", "Tb-3", "Tb-3", "IL_2"};
constexpr const char* DEFAULT_PARADROP_SOLDIER_NAME = "USSR_rpd_43";
constexpr const char* DEFAULT_PARTY_NAME = "USSR";
// What replaces a relax time that is not positive; a new aviation has 30.
constexpr int32_t FALLBACK_RELAX_TIME = 20;

struct SAircraftInfo {
    std::string Name;
    int32_t FormationSize = 1;
    int32_t Planes = 1;

    void Serialize(IStructureSaver* saver);
    void SerializeTree(IDataTree* tree);
};

struct SAviationInfo {
    std::vector<SAircraftInfo> Aircrafts;
    std::string ParadropSoldierName;
    int32_t ParadropSoldierCount = 1;
    int32_t RelaxTime = 30;
    std::vector<CVec3> AppearPoints;

    SAviationInfo();
    // Copies fill the slots up to five as well.
    SAviationInfo(const SAviationInfo& other);
    SAviationInfo& operator=(const SAviationInfo& other);

    // Appends default slots until there are five; more are kept.
    void PadAircrafts();
    // Reading takes MAX_AIRCRAFT_SLOTS slots at the most and fills them up
    // to five afterwards.
    void Serialize(IStructureSaver* saver);
    void SerializeTree(IDataTree* tree);
};

struct SUnitCreationInfo {
    SAviationInfo Aviation;
    std::string PartyName;

    void Serialize(IStructureSaver* saver);
    void SerializeTree(IDataTree* tree);
};

struct SUnitCreationList {
    std::vector<SUnitCreationInfo> Units;

    // Two default entries with their names filled in.
    SUnitCreationList();
    // Copies hold two entries at the least, their names filled in.
    SUnitCreationList(const SUnitCreationList& other);
    SUnitCreationList& operator=(const SUnitCreationList& other);

    // Cuts the entries down to n or appends default ones (their names empty).
    void Resize(size_t count);
    void Clear();
    // Two entries at the least; each empty name of the first five aircraft
    // slots, the paradrop soldier and the party takes its default, and a
    // relax time that is not positive becomes FALLBACK_RELAX_TIME.
    void FillDefaults();
    // Reading takes MAX_UNIT_CREATIONS entries at the most and fills the
    // defaults in afterwards, also when no entries are stored.
    void Serialize(IStructureSaver* saver);
    void SerializeTree(IDataTree* tree);
};

// The list as chunk `chunk` or as the element `name`; a missing chunk or
// element leaves the list as it was.
void SerializeUnitCreationList(IStructureSaver* saver, ChunkID chunk, SUnitCreationList& list);
void SerializeTreeUnitCreationList(IDataTree* tree, const char* name, SUnitCreationList& list);
