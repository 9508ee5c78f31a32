/*
 * Keeps one mission's counters, result and unit-change records and moves them to and from a saved
 * game. Reads and writes by index are checked first, so an index from a script can't reach outside
 * the vectors. The counter vector has its full length after construction, loading and clearing,
 * and the objective fix-up after a load relies on that.
 */
#include "game/scenario/MissionStatistics.h"

#include <algorithm>

#include "game/scenario/ScenarioRecords.h"
#include "game/scenario/SerialForms.h"

namespace {

// These ids tag the fields in saved data, so changing one makes existing saves unreadable for that
// field.
constexpr ChunkID CHUNK_MISSION_STATS_NAME = 1;
constexpr ChunkID CHUNK_MISSION_STATS_VALUES = 2;
constexpr ChunkID CHUNK_MISSION_STATS_RESULT = 3;
constexpr ChunkID CHUNK_MISSION_STATS_RECORDS = 4;

constexpr ChunkID CHUNK_CHANGE_OLD_NAME = 1;
constexpr ChunkID CHUNK_CHANGE_NEW_NAME = 2;
constexpr ChunkID CHUNK_CHANGE_UNIT_NAME = 3;

}  // namespace

CMissionStatistics::CMissionStatistics() : vValues(NUM_MISSION_COUNTERS) {}

CMissionStatistics::~CMissionStatistics() = default;

int CMissionStatistics::GetValue(int index) { return ElementOr(vValues, index, 0); }

int CMissionStatistics::GetNumRecords() { return static_cast<int>(vRecords.size()); }

// The pointer leads into vRecords, so it holds only until a record is added, loaded or cleared.
const CMissionStatistics::SUnitChange* CMissionStatistics::FindRecord(int index) const {
    return IsIndexIn(index, vRecords.size()) ? &vRecords[static_cast<size_t>(index)] : nullptr;
}

const std::string& CMissionStatistics::GetRecordOldName(int index) {
    const SUnitChange* record = FindRecord(index);
    return record != nullptr ? record->oldName : EmptyRecordText();
}

const std::string& CMissionStatistics::GetRecordNewName(int index) {
    const SUnitChange* record = FindRecord(index);
    return record != nullptr ? record->newName : EmptyRecordText();
}

const std::string& CMissionStatistics::GetRecordUnitName(int index) {
    const SUnitChange* record = FindRecord(index);
    return record != nullptr ? record->unitName : EmptyRecordText();
}

// The sum wraps instead of overflowing: 2147483647 plus 1 becomes -2147483648.
void CMissionStatistics::AddValue(int index, int delta) {
    if (IsIndexIn(index, vValues.size()))
        vValues[static_cast<size_t>(index)] = WrappingAdd(vValues[static_cast<size_t>(index)], delta);
}

void CMissionStatistics::SetValue(int index, int value) {
    if (IsIndexIn(index, vValues.size()))
        vValues[static_cast<size_t>(index)] = value;
}

void CMissionStatistics::AddRecord(const std::string& oldName, const std::string& newName,
                                   const std::string& unitName) {
    vRecords.push_back({oldName, newName, unitName});
}

void CMissionStatistics::SUnitChange::Serialize(IStructureSaver* saver) {
    SerializeString(saver, CHUNK_CHANGE_OLD_NAME, oldName);
    SerializeString(saver, CHUNK_CHANGE_NEW_NAME, newName);
    SerializeString(saver, CHUNK_CHANGE_UNIT_NAME, unitName);
}

// The same calls save and load; the saver's direction decides which.
int CMissionStatistics::Serialize(IStructureSaver* saver) {
    SerializeString(saver, CHUNK_MISSION_STATS_NAME, sName);
    SerializeRawVector(saver, CHUNK_MISSION_STATS_VALUES, vValues);
    SerializeRaw4(saver, CHUNK_MISSION_STATS_RESULT, &nResult);
    SerializeBodyChunk(saver, CHUNK_MISSION_STATS_RECORDS,
                       [&] { SerializeRecordVectorBody(saver, vRecords); });
    if (saver->IsReading()) {
        // Loaded data may hold another number of counters. Resizing must come before the fix-up
        // below, which indexes counters 18 and 22. With 2 objectives and 3 completed, the
        // objectives become 3.
        vValues.resize(NUM_MISSION_COUNTERS);
        // A mission never completes more objectives than it has.
        vValues[COUNTER_OBJECTIVES] =
            std::max(vValues[COUNTER_OBJECTIVES], vValues[COUNTER_OBJECTIVES_COMPLETED]);
    }
    return 0;
}

void CMissionStatistics::ClearContents() {
    sName.clear();
    // Refills with zeros rather than emptying, so the counters stay addressable.
    vValues.assign(NUM_MISSION_COUNTERS, 0);
    nResult = MISSION_RESULT_RUNNING;
    vRecords.clear();
}
