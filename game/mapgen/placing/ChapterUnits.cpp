#include "game/mapgen/placing/ChapterUnits.h"

#include <set>
#include <vector>

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/database/GDBObjectDesc.h"
#include "game/database/IObjectsDB.h"
#include "game/database/ObjectKinds.h"
#include "game/database/stats/UnitBaseRPGStats.h"
#include "game/database/units/SquadRPGStats.h"
#include "game/mapgen/placing/WeightedChoice.h"
#include "game/mapgen/records/RMContext.h"
#include "game/mapgen/records/RecordLoader.h"
#include "game/mapgen/records/UnitClassNames.h"

namespace {

// Codes up to this one are squad types; the ones above are vehicles, guns
// and the other unit classes.
constexpr int32_t LAST_SQUAD_CODE = 6;
constexpr int32_t NO_CLASS_CODE = -1;
// The context is read from its XML form only.
constexpr ChunkID CONTEXT_CHUNK = 1;

template <class Stats>
int32_t TypeOfRecord(const SCommonRPGStats* record) {
    const auto* stats = dynamic_cast<const Stats*>(record);
    return stats != nullptr ? stats->Type : NO_CLASS_CODE;
}

// The unit class of a unit, the squad type of a squad, NO_CLASS_CODE for
// everything else and for objects the database does not know.
int32_t ClassCode(IObjectsDB& database, const std::string& name) {
    const SGDBObjectDesc* desc = database.GetDesc(name.c_str());
    if (desc == nullptr)
        return NO_CLASS_CODE;
    const SCommonRPGStats* record = database.GetRPGStats(desc);
    if (desc->gameType == GAME_TYPE_UNIT)
        return TypeOfRecord<SUnitBaseRPGStats>(record);
    if (desc->gameType == GAME_TYPE_SQUAD)
        return TypeOfRecord<SSquadRPGStats>(record);
    return NO_CLASS_CODE;
}

bool IsSquad(IObjectsDB& database, const std::string& name) {
    const SGDBObjectDesc* desc = database.GetDesc(name.c_str());
    return desc != nullptr && desc->gameType == GAME_TYPE_SQUAD;
}

// The table's entries replace the map's, except that the appear points of
// the map's entries are the placed patches' and stay.
void CopyUnitCreations(const SUnitCreationList& table, SUnitCreationList& map) {
    for (size_t i = 0; i < table.Units.size(); ++i) {
        if (map.Units.size() <= i)
            map.Units.emplace_back();
        SUnitCreationInfo& entry = map.Units[i];
        std::vector<CVec3> appearPoints = std::move(entry.Aviation.AppearPoints);
        entry = table.Units[i];
        entry.Aviation.AppearPoints = std::move(appearPoints);
    }
}

class CUnitPlacer {
public:
    CUnitPlacer(IObjectsDB& database, const std::vector<CPlaceHolderTable>& placeHolders,
                const std::set<int>& usedLinkIDs)
        : oDatabase(database), vPlaceHolders(placeHolders), mUsedLinkIDs(usedLinkIDs) {}

    void Place(SMapObjectInfo& object) const {
        const int32_t code = ClassCode(oDatabase, object.Name);
        if (code == NO_CLASS_CODE || object.Player < 0 ||
            static_cast<size_t>(object.Player) >= vPlaceHolders.size())
            return;
        const CPlaceHolderTable& table = vPlaceHolders[static_cast<size_t>(object.Player)];
        const auto found = table.find(code);
        if (found == table.end())
            return;
        const std::string* chosen = ChooseWeightedElement(found->second, true);
        if (chosen == nullptr)
            chosen = Fallback(object, code, found->second.Elements);
        if (chosen == nullptr)
            return;
        if (code > LAST_SQUAD_CODE && IsSquad(oDatabase, *chosen))
            object.FrameIndex = 0;
        object.Name = *chosen;
    }

private:
    // After a failed choice a bound object still needs a unit, since a
    // script or another object counts on it; an unbound one keeps its
    // placeholder.
    const std::string* Fallback(const SMapObjectInfo& object, int32_t code,
                                const std::vector<std::string>& names) const {
        DebugTrace(
            "CreateRandomMap, Place Chapter Units, All table entries has zero weights: %s ( 0x%X ), "
            "player: %d, unit: %s\n",
            UnitClassName(code).c_str(), static_cast<unsigned>(code), object.Player, object.Name.c_str());
        const bool bound = object.ScriptID != -1 || mUsedLinkIDs.count(object.Link.LinkID) != 0;
        if (!bound || names.empty())
            return nullptr;
        DebugTrace(
            "CreateRandomMap, Place Chapter Units, Override unit to: %s, ( ScriptID: %d, LinkID: %d )\n",
            names[0].c_str(), object.ScriptID, object.Link.LinkID);
        return &names[0];
    }

    IObjectsDB& oDatabase;
    const std::vector<CPlaceHolderTable>& vPlaceHolders;
    const std::set<int>& mUsedLinkIDs;
};

}  // namespace

bool PlaceChapterUnits(CMapInfo& map, const std::string& contextName, int level) {
    SRMContext context;
    if (!LoadRMRecord(contextName, "", false, CONTEXT_CHUNK, CONTEXT_ELEMENT, context))
        return false;
    if (level < 0 || static_cast<size_t>(level) >= context.Levels.size())
        return false;
    const SRMTemplateUnitsTable& table = context.Levels[static_cast<size_t>(level)];
    CopyUnitCreations(table.UnitCreation, map.UnitCreations);

    CRefPtr<IObjectsDB> database = FindSingleton<IObjectsDB>(SINGLETON_OBJECTS_DB);
    if (database == nullptr)
        return true;
    std::set<int> usedLinkIDs;
    map.GetUsedLinkIDs(usedLinkIDs);
    const CUnitPlacer placer(*database, table.PlaceHolders, usedLinkIDs);
    for (SMapObjectInfo& object : map.Objects)
        placer.Place(object);
    return true;
}
