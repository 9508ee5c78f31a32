/*
 * Reads and writes the unit creations of a map in chunk and tree form, and fills in what a stored
 * or copied list lacks. Data passes from the list through each creation and its aviation to the
 * aircraft. After a read, PadAircrafts first gives each aviation its minimum of slots, then
 * FillDefaults completes the whole list, relying on those slots being there. Copying a list or an
 * aviation repairs the copy in the same way, while writing stores the values as they are.
 */
#include "game/map/creations/UnitCreationList.h"

#include <algorithm>

#include "base/ReadBudget.h"
#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"

namespace {

constexpr ChunkID CHUNK_AIRCRAFT_NAME = 1;
constexpr ChunkID CHUNK_AIRCRAFT_FORMATION_SIZE = 2;
constexpr ChunkID CHUNK_AIRCRAFT_PLANES = 3;

constexpr ChunkID CHUNK_AVIATION_AIRCRAFTS = 1;
constexpr ChunkID CHUNK_AVIATION_PARADROP_SOLDIER_NAME = 2;
constexpr ChunkID CHUNK_AVIATION_RELAX_TIME = 3;
constexpr ChunkID CHUNK_AVIATION_APPEAR_POINTS = 4;
constexpr ChunkID CHUNK_AVIATION_PARADROP_SOLDIER_COUNT = 5;
// Inside the appear points' chunk, point k is the k-th of these.
constexpr ChunkID CHUNK_APPEAR_POINT = 1;

// The party name's number does not follow on from 1. It is the stored format, and closing the gap
// would lose the name in existing maps.
constexpr ChunkID CHUNK_CREATION_AVIATION = 1;
constexpr ChunkID CHUNK_CREATION_PARTY_NAME = 7;

constexpr ChunkID CHUNK_CREATIONS_UNITS = 1;

// Each point a data chunk of its own, not a record list: reading makes as many
// zero points as there are chunks, then reads each.
void SerializeAppearPoints(IStructureSaver* saver, ChunkID chunk, std::vector<CVec3>& points) {
    // When reading, a missing chunk leaves the points as they were. FinishChunk is reached only
    // after a successful start, which keeps the two paired.
    if (!saver->StartChunk(chunk))
        return;
    if (saver->IsReading()) {
        points.clear();
        const size_t stored = static_cast<size_t>(std::max(saver->CountChunks(CHUNK_APPEAR_POINT), 0));
        // The count comes from the file, so it is charged to the read budget before memory is
        // taken for that many points.
        CReadBudget::Charge(stored, sizeof(CVec3));
        points.resize(stored, CVec3{0.0f, 0.0f, 0.0f});
    }
    for (size_t k = 0; k < points.size(); ++k) {
        // Chunk counters start at 1 while the vector starts at 0: points[0] is the first chunk.
        saver->SetChunkCounter(static_cast<int>(k + 1));
        SerializeRaw12(saver, CHUNK_APPEAR_POINT, &points[k]);
    }
    saver->FinishChunk();
}

}  // namespace

void SAircraftInfo::Serialize(IStructureSaver* saver) {
    SerializeString(saver, CHUNK_AIRCRAFT_NAME, Name);
    SerializeRaw4(saver, CHUNK_AIRCRAFT_FORMATION_SIZE, &FormationSize);
    SerializeRaw4(saver, CHUNK_AIRCRAFT_PLANES, &Planes);
}

void SAircraftInfo::SerializeTree(IDataTree* tree) {
    SerializeTreeString(tree, "Name", Name);
    SerializeTreeInt(tree, "FormationSize", FormationSize);
    SerializeTreeInt(tree, "Planes", Planes);
}

SAviationInfo::SAviationInfo() { PadAircrafts(); }

// The copy operations are written out so that a copy of a short aircraft list is padded too. A new
// member has to be added here, in the assignment and in both serialisers.
SAviationInfo::SAviationInfo(const SAviationInfo& other)
    : Aircrafts(other.Aircrafts),
      ParadropSoldierName(other.ParadropSoldierName),
      ParadropSoldierCount(other.ParadropSoldierCount),
      RelaxTime(other.RelaxTime),
      AppearPoints(other.AppearPoints) {
    PadAircrafts();
}

SAviationInfo& SAviationInfo::operator=(const SAviationInfo& other) {
    Aircrafts = other.Aircrafts;
    ParadropSoldierName = other.ParadropSoldierName;
    ParadropSoldierCount = other.ParadropSoldierCount;
    RelaxTime = other.RelaxTime;
    AppearPoints = other.AppearPoints;
    PadAircrafts();
    return *this;
}

// Only grows the list: three slots are filled up to AIRCRAFT_SLOTS, while a longer list keeps its
// extra slots.
void SAviationInfo::PadAircrafts() {
    if (Aircrafts.size() < AIRCRAFT_SLOTS)
        Aircrafts.resize(AIRCRAFT_SLOTS);
}

void SAviationInfo::Serialize(IStructureSaver* saver) {
    SerializeRecordVector(saver, CHUNK_AVIATION_AIRCRAFTS, Aircrafts, MAX_AIRCRAFT_SLOTS);
    SerializeString(saver, CHUNK_AVIATION_PARADROP_SOLDIER_NAME, ParadropSoldierName);
    SerializeRaw4(saver, CHUNK_AVIATION_RELAX_TIME, &RelaxTime);
    SerializeAppearPoints(saver, CHUNK_AVIATION_APPEAR_POINTS, AppearPoints);
    SerializeRaw4(saver, CHUNK_AVIATION_PARADROP_SOLDIER_COUNT, &ParadropSoldierCount);
    // The stored list replaces the padded one and may be shorter, so it is padded again. Writing
    // does not change the record.
    if (saver->IsReading())
        PadAircrafts();
}

void SAviationInfo::SerializeTree(IDataTree* tree) {
    SerializeTreeRecordVector(tree, "Aircrafts", Aircrafts, MAX_AIRCRAFT_SLOTS);
    SerializeTreeString(tree, "ParadropSoldierName", ParadropSoldierName);
    SerializeTreeInt(tree, "ParadropSoldierCount", ParadropSoldierCount);
    SerializeTreeInt(tree, "RelaxTime", RelaxTime);
    SerializeTreeVec3Items(tree, "AppearPoints", AppearPoints);
    if (tree->IsReading())
        PadAircrafts();
}

void SUnitCreationInfo::Serialize(IStructureSaver* saver) {
    SerializeRecord(saver, CHUNK_CREATION_AVIATION, Aviation);
    SerializeString(saver, CHUNK_CREATION_PARTY_NAME, PartyName);
}

void SUnitCreationInfo::SerializeTree(IDataTree* tree) {
    SerializeTreeRecord(tree, "Aviation", Aviation);
    SerializeTreeString(tree, "PartyName", PartyName);
}

SUnitCreationList::SUnitCreationList() { FillDefaults(); }

// The copy is not always equal to its source: after Clear the source has no creations, but a copy
// of it has two with default values.
SUnitCreationList::SUnitCreationList(const SUnitCreationList& other) : Units(other.Units) { FillDefaults(); }

SUnitCreationList& SUnitCreationList::operator=(const SUnitCreationList& other) {
    Units = other.Units;
    FillDefaults();
    return *this;
}

// New creations get only what their constructors set. Defaults are not filled in here, and a count
// below 2 stands until the list is read or assigned, or a copy is made.
void SUnitCreationList::Resize(size_t count) { Units.resize(count); }

void SUnitCreationList::Clear() { Units.clear(); }

// Replaces only empty names and relax times of 0 or less, so values already set survive and a
// second call changes nothing. A relax time of -5 becomes FALLBACK_RELAX_TIME; 1 stays. Plane and
// paradrop soldier counts are left alone, even at 0.
void SUnitCreationList::FillDefaults() {
    if (Units.size() < 2)
        Units.resize(2);
    for (SUnitCreationInfo& unit : Units) {
        SAviationInfo& aviation = unit.Aviation;
        // The slots beyond the fifth never get a name.
        const size_t named = std::min(aviation.Aircrafts.size(), static_cast<size_t>(AIRCRAFT_SLOTS));
        // The bound keeps the index within the default names and also copes with a list shorter
        // than AIRCRAFT_SLOTS, since callers can change the vector directly.
        for (size_t slot = 0; slot < named; ++slot)
            if (aviation.Aircrafts[slot].Name.empty())
                aviation.Aircrafts[slot].Name = DEFAULT_AIRCRAFT_NAMES[slot];
        if (aviation.ParadropSoldierName.empty())
            aviation.ParadropSoldierName = DEFAULT_PARADROP_SOLDIER_NAME;
        if (aviation.RelaxTime <= 0)
            aviation.RelaxTime = FALLBACK_RELAX_TIME;
        if (unit.PartyName.empty())
            unit.PartyName = DEFAULT_PARTY_NAME;
    }
}

void SUnitCreationList::Serialize(IStructureSaver* saver) {
    SerializeRecordVector(saver, CHUNK_CREATIONS_UNITS, Units, MAX_UNIT_CREATIONS);
    // Runs after all creations are read, so a map that stores one creation still ends up with two.
    if (saver->IsReading())
        FillDefaults();
}

void SUnitCreationList::SerializeTree(IDataTree* tree) {
    SerializeTreeRecordVector(tree, "Units", Units, MAX_UNIT_CREATIONS);
    if (tree->IsReading())
        FillDefaults();
}

// Wraps the list as one record, so its own chunk 1 lies inside `chunk` and cannot clash with the
// caller's numbers.
void SerializeUnitCreationList(IStructureSaver* saver, ChunkID chunk, SUnitCreationList& list) {
    SerializeRecord(saver, chunk, list);
}

void SerializeTreeUnitCreationList(IDataTree* tree, const char* name, SUnitCreationList& list) {
    SerializeTreeRecord(tree, name, list);
}
