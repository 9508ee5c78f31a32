/*
 * Loads AI prices, experience levels and the repair-cost factor, and serves the levels by code or
 * name. Load clears the old tables, reads the new ones, then publishes prices and factor as global
 * variables if that singleton exists. The levels are owned by mLevels, and mLevelsByName only
 * points into it.
 */
#include "game/database/units/AIPriceTables.h"

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/database/HashBuckets.h"
#include "game/database/RecordFiles.h"
#include "game/database/TreeForms.h"
#include "kavio/IDataTable.h"
#include "kavio/IDataTree.h"
#include "kavio/IGlobalVars.h"
#include "kavio/ISaveLoadSystem.h"
#include "platform/com/ComError.h"

namespace {

constexpr char AI_PRICES_FILE[] = "units\\aiprices.xml";
constexpr char CONSTS_FILE[] = "consts.xml";
constexpr char REPAIR_COST_ADJUST[] = "RepairCostAdjust";
constexpr double DEFAULT_REPAIR_COST_ADJUST = 100.0;

// The engineers' repair-cost factor of "consts.xml"; the default when the
// file or the entry is missing, or the file does not parse.
double ReadRepairCostAdjust() {
    CRefPtr<IDataStream> stream = OpenRecordFile(CONSTS_FILE);
    if (!stream)
        return DEFAULT_REPAIR_COST_ADJUST;
    CRefPtr<IDataTable> consts = GetKavioBinding().pSLS->CreateDataTableXML(stream, "base");
    try {
        // A document that does not parse makes this read throw, and the default is used instead.
        return consts->GetDouble("AI", "Engineers.RepairCostAdjust", DEFAULT_REPAIR_COST_ADJUST);
    } catch (const _com_error&) {
        return DEFAULT_REPAIR_COST_ADJUST;
    }
}

void SetFloatVar(IGlobalVars* vars, const std::string& name, float value) {
    // %g keeps six significant digits, so 1234567 is published as 1.23457e+06.
    vars->SetVar(name.c_str(), FormatString("%g", static_cast<double>(value)).c_str());
}

}  // namespace

void SAIPrice::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "Type", Type);
    SerializeChunk(tree, "Price", Price);
}

// The cast makes a negative code print as its 32-bit pattern: 26 gives "AIPrice.1a", -1 gives
// "AIPrice.ffffffff".
std::string AIPriceVarName(int32_t type) { return FormatString("AIPrice.%x", static_cast<uint32_t>(type)); }

CAIPriceTables::CAIPriceTables() : mLevels(HASH_BUCKETS), mLevelsByName(HASH_BUCKETS) {}

void CAIPriceTables::Clear() {
    vPrices.clear();
    // The names go before the levels they point to. Level pointers handed out earlier from mLevels
    // end here too, so callers must ask again after Clear or Load.
    mLevelsByName.clear();
    mLevels.clear();
    oDefaultLevel = SAIExpLevel();
}

void CAIPriceTables::Load() {
    Clear();
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    LoadPricesAndLevels();
    if (vars != nullptr)
        for (const SAIPrice& price : vPrices)
            SetFloatVar(vars, AIPriceVarName(price.Type), price.Price);
    if (vars != nullptr)
        SetFloatVar(vars, REPAIR_COST_ADJUST, static_cast<float>(ReadRepairCostAdjust()));
}

void CAIPriceTables::LoadPricesAndLevels() {
    CRefPtr<IDataStream> stream = OpenRecordFile(AI_PRICES_FILE);
    if (!stream)
        return;
    std::vector<SAIExpLevel> levels;
    CRefPtr<IDataTree> tree = GetKavioBinding().pSLS->CreateDataTreeXML(stream, DTM_READ, "base");
    // A tree over a document that did not parse throws at its first chunk.
    try {
        SerializeItems(tree, "Prices", vPrices);
        SerializeItems(tree, "ExpLevels", levels);
    } catch (const _com_error&) {
        // Both lists are dropped together: prices that were read before the levels failed are not
        // kept.
        vPrices.clear();
        levels.clear();
    }
    // A later entry of a class replaces the earlier one.
    for (SAIExpLevel& level : levels) {
        const int32_t code = level.code;
        mLevels.insert_or_assign(code, std::move(level));
    }
    // Names are indexed only after the last replacement. Entries with one code may differ in Type,
    // as unknown names all get -1, and a replaced name must not lead to its successor's levels.
    for (const auto& [code, level] : mLevels)
        mLevelsByName.insert_or_assign(level.Type, &level);
}

const SAIExpLevel* CAIPriceTables::GetExpLevel(int code) const {
    const auto found = mLevels.find(code);
    return found != mLevels.end() ? &found->second : &oDefaultLevel;
}

const SAIExpLevel* CAIPriceTables::FindExpLevel(const char* type) const {
    if (type == nullptr)
        return nullptr;
    const auto found = mLevelsByName.find(type);
    return found != mLevelsByName.end() ? found->second : nullptr;
}
