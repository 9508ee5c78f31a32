/*
 * Keeps a unit's experience, level and other numbers in three parallel lists: the committed
 * values, the current ones and the gains of the last committed mission. A mission begins by
 * copying committed over current, and changes then go mostly to current. At the end CommitMission
 * records the differences and makes current the new committed state, while RevertMission throws
 * the changes away. The experience bounds of the level are derived from the database by the unit's
 * type, so they are worked out again whenever the level or the type changes.
 */
#include "game/scenario/ScenarioUnit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/KavioBinding.h"
#include "base/ScriptArguments.h"
#include "game/database/IObjectsDB.h"
#include "game/database/stats/UnitBaseRPGStats.h"
#include "game/database/units/AIExpLevel.h"
#include "game/scenario/ScenarioRecords.h"
#include "game/scenario/SerialForms.h"
#include "game/shell/ITextManager.h"

namespace {

// Part of the saved-game format, so a number must keep its field.
constexpr ChunkID CHUNK_UNIT_NAME = 1;
constexpr ChunkID CHUNK_UNIT_COMMITTED = 2;
constexpr ChunkID CHUNK_UNIT_CURRENT = 3;
constexpr ChunkID CHUNK_UNIT_NAME_TEXT = 4;
constexpr ChunkID CHUNK_UNIT_NAME_KEY = 5;
constexpr ChunkID CHUNK_UNIT_FLAG = 6;
constexpr ChunkID CHUNK_UNIT_INDEX = 7;
constexpr ChunkID CHUNK_UNIT_GAINS = 8;

// The experience at which each level of a unit type's class begins, in
// level order; empty when the database does not know the type as a unit.
class CLevelStarts {
public:
    // Each lookup depends on the one before; a failure at any of them leaves the table empty, and
    // At then answers 0 throughout.
    explicit CLevelStarts(const std::string& type) {
        IObjectsDB* database = FindSingleton<IObjectsDB>(SINGLETON_OBJECTS_DB);
        const SGDBObjectDesc* desc = database != nullptr ? database->GetDesc(type.c_str()) : nullptr;
        const auto* unit =
            desc != nullptr ? dynamic_cast<const SUnitBaseRPGStats*>(database->GetRPGStats(desc)) : nullptr;
        const SAIExpLevel* levels = unit != nullptr ? database->GetExpLevel(unit->AIClass) : nullptr;
        if (levels != nullptr)
            for (const SAIExpLevel::SLevel& level : levels->Levels)
                vStarts.push_back(level.Exp);
    }

    // The start of the level, a level outside the table read as the nearest
    // one; 0 without levels.
    int At(int level) const {
        // An empty table makes Last() -1, and std::clamp must not be given an upper bound below
        // its lower one.
        if (vStarts.empty())
            return 0;
        // With starts 0, 100 and 300, level 5 reads as 300 and level -1 as 0. On the same table
        // Next(2) stays 2 and Down(7) gives 2.
        return vStarts[static_cast<size_t>(std::clamp(level, 0, Last()))];
    }

    // One level up, held to the table.
    int Next(int level) const { return std::max(level >= Last() ? Last() : level + 1, 0); }
    // One level down, held to the table.
    int Down(int level) const { return level <= 0 ? 0 : std::max(std::min(level - 1, Last()), 0); }

private:
    int Last() const { return static_cast<int>(vStarts.size()) - 1; }

    std::vector<int> vStarts;
};

// Each loaded list of values is exactly six long, whatever the data held.
void FitValues(std::vector<int>& values) { values.resize(NUM_UNIT_VALUES); }

}  // namespace

CScenarioUnit::CScenarioUnit()
    : vCommitted(NUM_UNIT_VALUES), vCurrent(NUM_UNIT_VALUES), vGains(NUM_UNIT_VALUES) {}

CScenarioUnit::~CScenarioUnit() = default;

// An index outside the list is ignored. A new level also refreshes its two experience bounds, but
// the experience itself stays as it was.
void CScenarioUnit::SetValue(int index, int value) {
    if (!IsIndexIn(index, vCurrent.size()))
        return;
    vCurrent[static_cast<size_t>(index)] = value;
    if (index == UNIT_VALUE_LEVEL)
        RecalcThresholds();
}

void CScenarioUnit::AddValue(int index, int delta) {
    // Goes through SetValue so that a changed level refreshes its bounds too.
    if (IsIndexIn(index, vCurrent.size()))
        SetValue(index, WrappingAdd(vCurrent[static_cast<size_t>(index)], delta));
}

int CScenarioUnit::GetValue(int index) { return ElementOr(vCurrent, index, 0); }

int CScenarioUnit::GetGain(int index) { return ElementOr(vGains, index, 0); }

void CScenarioUnit::RecalcThresholds() {
    const CLevelStarts levels(sName);
    const int level = vCurrent[UNIT_VALUE_LEVEL];
    // With starts 0, 100 and 300, level 1 gives the bounds 100 and 300. At the top level both are
    // 300.
    vCurrent[UNIT_VALUE_NEXT_LEVEL_EXPERIENCE] = levels.At(levels.Next(level));
    vCurrent[UNIT_VALUE_LEVEL_EXPERIENCE] = levels.At(level);
}

void CScenarioUnit::InitIndex(int index) {
    // Looks the levels up by the unit's type name, so that must be set before.
    RecalcThresholds();
    vCommitted[UNIT_VALUE_LEVEL_EXPERIENCE] = 0;
    vCommitted[UNIT_VALUE_NEXT_LEVEL_EXPERIENCE] = vCurrent[UNIT_VALUE_NEXT_LEVEL_EXPERIENCE];
    nIndex = index;
}

void CScenarioUnit::LevelDown(bool demote) {
    // Cleared whether or not the unit is demoted.
    bFlag = false;
    if (!demote)
        return;
    const CLevelStarts levels(sName);
    // With starts 0, 100 and 300, a unit at level 2 with 350 experience drops to level 1 with
    // exactly 100. At level 0 it keeps the level and loses its progress. Only current values
    // change, so RevertMission undoes a demotion.
    const int level = levels.Down(vCurrent[UNIT_VALUE_LEVEL]);
    vCurrent[UNIT_VALUE_LEVEL] = level;
    vCurrent[UNIT_VALUE_EXPERIENCE] = levels.At(level);
    RecalcThresholds();
}

// Keeps the level and the share of the way to the next one. With old starts 0, 100, 300 and new
// starts 0, 200, 600, level 1 with 150 experience is a quarter of the way, which becomes 200 +
// 0.25 * 400 = 300. At the top level the unit gets the new level's start.
void CScenarioUnit::ChangeType(const std::string& newType) {
    const CLevelStarts oldLevels(sName);
    const CLevelStarts newLevels(newType);
    const int level = vCurrent[UNIT_VALUE_LEVEL];
    const int next = oldLevels.Next(level);
    int experience = newLevels.At(level);
    // Subtracted as doubles, so that far-apart starts cannot overflow an int.
    const double oldSpan = static_cast<double>(oldLevels.At(next)) - oldLevels.At(level);
    // Levels that begin at the same experience leave no span to keep the
    // progress in: the unit stays at the start of the lower one.
    if (next > level && oldSpan != 0.0) {
        const double progress =
            (vCurrent[UNIT_VALUE_EXPERIENCE] - static_cast<double>(oldLevels.At(level))) / oldSpan;
        const double newSpan = static_cast<double>(newLevels.At(next)) - newLevels.At(level);
        experience = TruncateToInt(progress * newSpan + newLevels.At(level));
    }
    // Written to both lists so that the new scale survives a revert, and so that the next gains do
    // not count the conversion as experience earned.
    for (std::vector<int>* values : {&vCurrent, &vCommitted}) {
        (*values)[UNIT_VALUE_EXPERIENCE] = experience;
        (*values)[UNIT_VALUE_NEXT_LEVEL_EXPERIENCE] = newLevels.At(next);
        (*values)[UNIT_VALUE_LEVEL_EXPERIENCE] = newLevels.At(level);
    }
    sName = newType;
}

void CScenarioUnit::SetNameKey(const std::string& key) {
    sNameKey = key;
    auto* texts = FindSingleton<ITextManager>(SINGLETON_TEXT_MANAGER);
    pNameText = texts != nullptr ? texts->GetText(key.c_str()) : nullptr;
}

void CScenarioUnit::BeginMission() {
    vCurrent = vCommitted;
    vGains.assign(NUM_UNIT_VALUES, 0);
}

void CScenarioUnit::CommitMission() {
    // Must come before the copy below, which would make every difference zero. Committed 100 and
    // current 160 give a gain of 60.
    for (size_t i = 0; i < vGains.size(); ++i)
        vGains[i] = WrappingSubtract(vCurrent[i], vCommitted[i]);
    vCommitted = vCurrent;
}

void CScenarioUnit::RevertMission() {
    // Besides restoring the values, this zeroes the gains.
    BeginMission();
    bFlag = false;
}

int CScenarioUnit::Serialize(IStructureSaver* saver) {
    SerializeString(saver, CHUNK_UNIT_NAME, sName);
    SerializeRawVector(saver, CHUNK_UNIT_COMMITTED, vCommitted);
    SerializeRawVector(saver, CHUNK_UNIT_CURRENT, vCurrent);
    SerializeObjectRef(saver, CHUNK_UNIT_NAME_TEXT, pNameText);
    SerializeString(saver, CHUNK_UNIT_NAME_KEY, sNameKey);
    SerializeFlag(saver, CHUNK_UNIT_FLAG, bFlag);
    SerializeRaw4(saver, CHUNK_UNIT_INDEX, &nIndex);
    SerializeRawVector(saver, CHUNK_UNIT_GAINS, vGains);
    // Other methods index these lists by constant without a check, so a shorter list from a save
    // must be filled up with zeros.
    if (saver->IsReading())
        for (std::vector<int>* values : {&vCommitted, &vCurrent, &vGains})
            FitValues(*values);
    return 0;
}

// The lists are refilled with zeros rather than emptied, because RecalcThresholds and others rely
// on their full length.
void CScenarioUnit::ClearContents() {
    sName.clear();
    vCommitted.assign(NUM_UNIT_VALUES, 0);
    vCurrent.assign(NUM_UNIT_VALUES, 0);
    vGains.assign(NUM_UNIT_VALUES, 0);
    bFlag = false;
    pNameText.Reset();
    sNameKey.clear();
    nIndex = -1;
}
