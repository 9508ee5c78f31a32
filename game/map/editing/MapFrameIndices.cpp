#include "base/KavioBinding.h"
#include "base/RefCount.h"
#include "game/database/GDBObjectDesc.h"
#include "game/database/IObjectsDB.h"
#include "game/database/ObjectKinds.h"
#include "game/database/terrain/BridgeRPGStats.h"
#include "game/database/terrain/EntrenchmentRPGStats.h"
#include "game/database/terrain/FenceRPGStats.h"
#include "game/map/editing/MapEditing.h"

namespace {

// The first object's seed, and what the seed grows by from one object to
// the next.
constexpr unsigned SEED_STEP = 17;

// result = use(record) when the description's record is a Stats; false,
// leaving result, for a description without a record.
template <class Stats, class Use>
bool UseRecord(IObjectsDB* database, const SGDBObjectDesc* desc, int32_t& result, Use use) {
    const auto* record = dynamic_cast<const Stats*>(database->GetRPGStats(desc));
    if (record == nullptr)
        return false;
    result = use(*record);
    return true;
}

// result = the answer of the entrenchment, bridge or fence record of the
// object, by its description's kind; false for other objects, for objects
// without a description or a record, and without a database.
template <class Entrenchment, class Bridge, class Fence>
bool UseFrameRecord(IObjectsDB* database, const SMapObjectInfo& object, int32_t& result,
                    Entrenchment onEntrenchment, Bridge onBridge, Fence onFence) {
    const SGDBObjectDesc* desc = database != nullptr ? database->GetDesc(object.Name.c_str()) : nullptr;
    if (desc == nullptr)
        return false;
    switch (desc->gameType) {
        case GAME_TYPE_ENTRENCHMENT:
            return UseRecord<SEntrenchmentRPGStats>(database, desc, result, onEntrenchment);
        case GAME_TYPE_BRIDGE:
            return UseRecord<SBridgeRPGStats>(database, desc, result, onBridge);
        case GAME_TYPE_FENCE:
            return UseRecord<SFenceRPGStats>(database, desc, result, onFence);
        default:
            return false;
    }
}

// Calls visit on every object, then on every scenario object.
template <class Visit>
void ForEachObject(SLoadMapInfo& map, Visit visit) {
    for (SMapObjectInfo& object : map.Objects)
        visit(object);
    for (SMapObjectInfo& object : map.ScenarioObjects)
        visit(object);
}

}  // namespace

void ValidateObjectFrameIndex(IObjectsDB* database, SMapObjectInfo& object) {
    const int32_t frame = object.FrameIndex;
    int32_t frameClass = NO_PART;
    const bool known = UseFrameRecord(
        database, object, frameClass,
        [frame](const SEntrenchmentRPGStats& r) { return r.GetSegmentKind(frame); },
        [frame](const SBridgeRPGStats& r) { return r.GetSpanKind(frame, BRIDGE_INTACT); },
        [frame](const SFenceRPGStats& r) { return r.FindStat(frame); });
    if (known && frameClass != NO_PART)
        object.FrameIndex = frameClass;
}

void ChooseObjectFrameIndex(IObjectsDB* database, SMapObjectInfo& object, unsigned* seed) {
    const int32_t frameClass = object.FrameIndex;
    if (frameClass == NO_PART)
        return;
    int32_t frame = NO_PART;
    // A class code the record does not know chooses no frame, and that is
    // what the object keeps.
    if (UseFrameRecord(
            database, object, frame,
            [&](const SEntrenchmentRPGStats& r) { return r.PickSegment(frameClass, seed); },
            [&](const SBridgeRPGStats& r) { return r.PickSpanSegment(frameClass, BRIDGE_INTACT, seed); },
            [&](const SFenceRPGStats& r) { return r.PickStat(frameClass, seed); }))
        object.FrameIndex = frame;
}

void ValidateMapFrameIndices(SLoadMapInfo& map) {
    CRefPtr<IObjectsDB> database = FindSingleton<IObjectsDB>(SINGLETON_OBJECTS_DB);
    if (database == nullptr)
        return;
    ForEachObject(map, [&database](SMapObjectInfo& object) { ValidateObjectFrameIndex(database, object); });
}

void ChooseMapFrameIndices(SLoadMapInfo& map) {
    CRefPtr<IObjectsDB> database = FindSingleton<IObjectsDB>(SINGLETON_OBJECTS_DB);
    if (database == nullptr)
        return;
    unsigned seed = SEED_STEP;
    ForEachObject(map, [&](SMapObjectInfo& object) {
        ChooseObjectFrameIndex(database, object, &seed);
        seed += SEED_STEP;
    });
}
